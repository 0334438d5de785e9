#pragma once

#include <memory>

namespace vorngesture {
class GestureManager;
using GestureManagerPtr = std::shared_ptr<GestureManager>;
} // namespace vorngesture

namespace vorngesture::core {
class PropGesture;
using PropGesturePtr = std::shared_ptr<PropGesture>;
} // namespace vorngesture::core

namespace vorngesture::data {
class Gesture;
class GestureVars;
class PanGesture;
class TapGesture;
using GesturePtr = std::shared_ptr<Gesture>;
using GestureVarsPtr = std::shared_ptr<GestureVars>;
} // namespace vorngesture::data

namespace vorngesture::events {
class VornGestureEvent;
using VornGestureEventPtr = std::shared_ptr<VornGestureEvent>;
} // namespace vorngesture::events

namespace vorngesture::gestures {
class GestureRecognizerPlugin;
class TapGestureRecognizer;
class DoubleTapGestureRecognizer;
class HoldGestureRecognizer;
class PanGestureRecognizer;
class SwipeGestureRecognizer;
class PinchGestureRecognizer;
class RotationGestureRecognizer;
using GestureRecognizerPluginPtr = std::shared_ptr<GestureRecognizerPlugin>;
} // namespace vorngesture::gestures
