/*
 * Registers one scene factory per credits variant, each holding a pointer to a static record and a
 * reference to `app`, which must outlive it.
 */
#include "scenes/credits2/register.hpp"

#include "scenes/credits2/credits2.hpp"

#include <memory>

void registerCredits2Scene(app::AppContext& app) {
    for (const credits2::creditsvariant* v : {&credits2::currentcredits(), &credits2::earliercredits()})
        app.engine.scenes().registerScene(v->scenename,
                                          [&app, v] { return std::make_unique<credits2::Credits2Scene>(app, *v); });
}
