/*
 * Declares the plugin types by name alone, so that a header holding just pointers or references to
 * them need not pull in their full definitions.
 */
#pragma once

namespace tween::plugins {

class AutoAlphaPlugin;
class BevelFilterPlugin;
class BezierPlugin;
class BezierThroughPlugin;
class BlurFilterPlugin;
class ColorMatrixFilterPlugin;
class ColorTransformPlugin;
class DropShadowFilterPlugin;
class EndArrayPlugin;
class FilterPlugin;
struct FilterSettings;
class FrameLabelPlugin;
class FramePlugin;
class GlowFilterPlugin;
class HexColorsPlugin;
class RemoveTintPlugin;
class RoundPropsPlugin;
class ShortRotationPlugin;
class TintPlugin;
class TweenPlugin;
class VisiblePlugin;
class VolumePlugin;

} // namespace tween::plugins
