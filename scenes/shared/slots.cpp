#include "scenes/shared/slots.hpp"

namespace scenes {

void touchslot::attach() {
    if (id_ || !node_ || !fn_) return;
    id_ = node_->addTouch(fn_);
}

void touchslot::detach() {
    if (id_ && node_) node_->removeTouch(id_);
    id_ = 0;
}

void frameslot::add(eng::Engine& engine, std::function<void()> fn) {
    if (id_) return;
    id_ = engine.addFrameListener(std::move(fn));
}

void frameslot::remove(eng::Engine& engine) {
    if (id_) engine.removeFrameListener(id_);
    id_ = 0;
}

}  // namespace scenes
