#pragma once

namespace platform::external {

class ExtensionContext;

} // namespace platform::external
