// Stand-ins, weak so that the real definitions take over, for the parts of the
// engine that are still being written. Each goes once the real one is in.
#include "../engine_impl.hpp"

#define ENG_PLACEHOLDER __attribute__((weak))

namespace eng {

ENG_PLACEHOLDER void Engine::Impl::startDisplay() {}
ENG_PLACEHOLDER void Engine::Impl::stopDisplay() {}
ENG_PLACEHOLDER void Engine::Impl::tickDisplay(double) {}
ENG_PLACEHOLDER Group* Engine::newGroup(Group* parent) {
    Group* into = parent ? parent : stage_;
    auto g = std::make_unique<Group>(*this);
    Group* raw = g.get();
    into->adopt(std::move(g));
    return raw;
}
ENG_PLACEHOLDER void Engine::resize(int, int) {}
ENG_PLACEHOLDER Point Engine::windowToStage(float px, float py) const { return {px, py}; }
ENG_PLACEHOLDER void Engine::render() {}
ENG_PLACEHOLDER bool Engine::screenshot(const std::string&) { return false; }
ENG_PLACEHOLDER std::string Engine::dumpTree() const { return {}; }

namespace detail {
ENG_PLACEHOLDER std::unique_ptr<Storage> makeStorage(Engine&) { return nullptr; }
ENG_PLACEHOLDER std::unique_ptr<Files> makeFiles(Engine&) { return nullptr; }
ENG_PLACEHOLDER std::unique_ptr<Device> makeDevice(Engine&) { return nullptr; }
ENG_PLACEHOLDER std::unique_ptr<Alerts> makeAlerts(Engine&) { return nullptr; }
ENG_PLACEHOLDER std::unique_ptr<Particles> makeParticles(Engine&) { return nullptr; }
ENG_PLACEHOLDER bool alertsTouch(Alerts&, TouchEvent&) { return false; }
ENG_PLACEHOLDER bool alertsKey(Alerts&, const KeyEvent&) { return false; }
}  // namespace detail

}  // namespace eng
