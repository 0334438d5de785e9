/*
 * Declares the 3D display types by name only, enough for pointers, references and function
 * signatures; using their members or size needs the full definition.
 */
#pragma once

namespace platform::display3d {

class AgalProgram;
class AtfReader;
class AtfWriter;
class Context3D;
class DxtEncoder;
class GpuBackend;
class GlBackend;
class IndexBuffer3D;
class ManualStage3DHost;
class NullBackend;
class Program3D;
class RecordingContext3D;
class RectangleTexture;
class Stage3D;
class Stage3DHost;
class Texture;
class TextureBase;
class VertexBuffer3D;
struct LinkedProgram;

} // namespace platform::display3d
