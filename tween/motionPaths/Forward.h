/*
 * Lets code refer to these types by pointer or reference without their headers.
 */
#pragma once

namespace tween::motionPaths {

class MotionPath;
class PathFollower;
struct PathWrap;

} // namespace tween::motionPaths
