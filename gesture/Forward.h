/*
 * Declares the gesture classes without defining them and gives some of them shared-pointer
 * aliases, so headers can name these types in signatures and fields without including one another.
 * Code that creates such an object or calls its members must include the header of that class as
 * well.
 */
#pragma once

#include <memory>

namespace gesture {
class GestureManager;
using GestureManagerPtr = std::shared_ptr<GestureManager>;
} // namespace gesture

namespace gesture::core {
class PropGesture;
using PropGesturePtr = std::shared_ptr<PropGesture>;
} // namespace gesture::core

namespace gesture::data {
class Gesture;
class GestureVars;
class PanGesture;
class TapGesture;
using GesturePtr = std::shared_ptr<Gesture>;
using GestureVarsPtr = std::shared_ptr<GestureVars>;
} // namespace gesture::data

namespace gesture::events {
class VornGestureEvent;
using VornGestureEventPtr = std::shared_ptr<VornGestureEvent>;
} // namespace gesture::events

namespace gesture::gestures {
class GestureRecognizerPlugin;
class TapGestureRecognizer;
class DoubleTapGestureRecognizer;
class HoldGestureRecognizer;
class PanGestureRecognizer;
class SwipeGestureRecognizer;
class PinchGestureRecognizer;
class RotationGestureRecognizer;
using GestureRecognizerPluginPtr = std::shared_ptr<GestureRecognizerPlugin>;
} // namespace gesture::gestures
