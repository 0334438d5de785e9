#pragma once

namespace platform {

struct FramePhase;
class Runtime;

} // namespace platform
