#pragma once
// A small scene built in code for runs without content: a few objects that move.
#include <string>

namespace tarmac {
class Scene;
}

namespace tarmac::app {

void buildDemoScene(Scene& scene);
// One line per demo object: its name and where it is now.
std::string describeDemo(const Scene& scene);

}  // namespace tarmac::app
