#pragma once

namespace app {

class DemoRoot;

} // namespace app
