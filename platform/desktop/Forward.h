#pragma once

namespace platform::desktop {

class NativeApplication;

} // namespace platform::desktop
