/*
 * Registers one scene class under three names; each factory holds the app by reference and its
 * variant by pointer, so both must outlive it.
 */
#include "scenes/title/register.hpp"

#include "scenes/title/title.hpp"

#include <memory>

void registerTitleScene(app::AppContext& app) {
    for (const title::titlevariant* v : {&title::currenttitle(), &title::earliertitle(), &title::oldesttitle()})
        app.engine.scenes().registerScene(v->scenename,
                                          [&app, v] { return std::make_unique<title::TitleScene>(app, *v); });
}
