/*
 * Turns a vertex and a fragment AGAL program into the text of two GLSL ES 3.00 shaders that link
 * with each other. translate() writes each shader's declarations and zeroed locals, then lets a
 * Writer append one or more statements per instruction, and ends with the lines that copy the
 * locals into GL's outputs. Inside the Writer, operands are spelled out as four-component
 * expressions and assign() cuts them down to the destination's write mask. The constant counts are
 * worked out first, because the uniform declarations and the clamp on computed indices must agree
 * on the array length.
 */
#include "platform/display3D/GlslTranslator.h"

#include <string>

namespace platform::display3d {

namespace {

using Type = AgalProgram::Type;

// The literal holds each letter followed by a zero byte, so stepping by two lands on a one-letter
// C string: c = 2 gives offset 4, "z". The argument must be 0 to 3.
const char* componentName(int c) {
    return &"x\0y\0z\0w"[c * 2];
}

// Writes the statements of one program's main(). It keeps only a reference to the program, which
// must outlive it.
class Writer {
  public:
    Writer(const AgalProgram& program, int constants) : mProgram(program), mConstants(constants) {}

    // Output gathers in mOut and is not cleared, so a second call would repeat the statements; use
    // one Writer per program.
    std::string body() {
        for (const AgalInstruction& ins : mProgram.instructions())
            emit(ins);
        return mOut;
    }

  private:
    bool vertex() const { return mProgram.type() == Type::Vertex; }

    std::string base(AgalRegister type, int index) const {
        switch (type) {
        case AgalRegister::Attribute:
            return "va" + std::to_string(index);
        case AgalRegister::Constant:
            return std::string(vertex() ? "vc[" : "fc[") + std::to_string(index) + "]";
        case AgalRegister::Temporary:
            return (vertex() ? "vt" : "ft") + std::to_string(index);
        case AgalRegister::Output:
            return vertex() ? "op" : "oc";
        // Without a stage prefix, unlike constants and temporaries: GLSL matches varyings between
        // the two shaders by name.
        case AgalRegister::Varying:
            return "v" + std::to_string(index);
        case AgalRegister::Sampler:
            return "fs" + std::to_string(index);
        case AgalRegister::DepthOutput:
            return "od";
        }
        return "?";
    }

    // The register that a source names, `row` registers further on (matrix rows).
    std::string reg(const AgalSource& s, int row = 0) const {
        // A direct register just moves on by `row`. For a relative one the row joins the constant
        // offset: index register va1, component x, offset 4, row 2 and 28 constants give
        // vc[clamp(int(va1.x) + 6, 0, 27)].
        if (!s.relative) return base(s.type, s.index + row);
        // An index outside the array reads the nearest constant rather than garbage.
        return "vc[clamp(int(" + base(s.indexType, s.index) + "." + componentName(s.indexSelect) + ") + " +
               std::to_string(s.offset + row) + ", 0, " + std::to_string(mConstants - 1) + ")]";
    }

    // All four swizzle letters are written even when they are plain xyzw, so the result is a vec4
    // whatever the instruction, which assign() counts on.
    std::string src(const AgalSource& s) const {
        std::string out = reg(s) + ".";
        for (int k = 0; k < 4; ++k)
            out += componentName(s.component(k));
        return out;
    }

    // Builds the product as one dot product per row, with the rows in consecutive registers from
    // the second source on. Rows past `rows` become 0.0 to keep the value a vec4. With `three`,
    // both sides are cut to xyz; M34 leaves it off, so its three rows still use the vector's w.
    std::string matrix(const AgalInstruction& ins, int rows, bool three) const {
        const std::string a = three ? "(" + src(ins.source[0]) + ").xyz" : src(ins.source[0]);
        std::string out = "vec4(";
        for (int r = 0; r < 4; ++r) {
            if (r > 0) out += ", ";
            if (r >= rows)
                out += "0.0";
            else
                out += "dot(" + a + ", " + reg(ins.source[1], r) + (three ? ".xyz)" : ")");
        }
        return out + ")";
    }

    std::string sample(const AgalInstruction& ins) const {
        const AgalSampler& sm = ins.sampler;
        const std::string coord = src(ins.source[0]) + ".xy";
        const std::string sampler = "fs" + std::to_string(sm.index);
        // Here the bias comes from the fourth component after the swizzle, and the sampler's own
        // lodBias is not consulted.
        if (ins.op == AgalOp::Ted)
            return "texture(" + sampler + ", (" + coord + "), " + src(ins.source[0]) + ".w)";
        // lodBias counts eighths of a mip level: 12 becomes 1.500000. Dividing by 8.0 also keeps a
        // decimal point in the text, as GLSL ES does not convert an integer literal to the float
        // expected here.
        if (sm.lodBias != 0)
            return "texture(" + sampler + ", (" + coord + "), " + std::to_string(sm.lodBias / 8.0) + ")";
        return "texture(" + sampler + ", (" + coord + "))";
    }

    void line(const std::string& text) {
        mOut.append(static_cast<size_t>(mDepth) * 4 + 4, ' ');
        mOut += text;
        mOut += '\n';
    }

    // `value` must be a vec4 expression. The same letters go on both sides, so each component
    // stays in its place: mask 0x05 on vt0 gives "vt0.xz = (...).xz;". `allowed` removes
    // components the operation does not produce, and an empty mask writes no statement. As it is a
    // single assignment, GLSL evaluates the right side before writing, so the destination may also
    // be a source.
    void assign(const AgalInstruction& ins, const std::string& value, uint8_t allowed = 0x0f) {
        const uint8_t mask = ins.dest.mask & allowed;
        if (mask == 0) return;
        std::string letters;
        for (int c = 0; c < 4; ++c)
            if (mask & (1 << c)) letters += componentName(c);
        line(base(ins.dest.type, ins.dest.index) + "." + letters + " = (" + value + ")." + letters + ";");
    }

    void emit(const AgalInstruction& ins) {
        // Els and Eif carry no operands, so their source is not formatted. The second operand is a
        // lambda so that only the instructions that have one read it.
        const std::string a = ins.op == AgalOp::Els || ins.op == AgalOp::Eif ? "" : src(ins.source[0]);
        auto b = [&] { return src(ins.source[1]); };
        switch (ins.op) {
        case AgalOp::Mov:
            assign(ins, a);
            break;
        case AgalOp::Add:
            assign(ins, a + " + " + b());
            break;
        case AgalOp::Sub:
            assign(ins, a + " - " + b());
            break;
        case AgalOp::Mul:
            assign(ins, a + " * " + b());
            break;
        case AgalOp::Div:
            assign(ins, a + " / " + b());
            break;
        case AgalOp::Rcp:
            assign(ins, "1.0 / " + a);
            break;
        case AgalOp::Min:
            assign(ins, "min(" + a + ", " + b() + ")");
            break;
        case AgalOp::Max:
            assign(ins, "max(" + a + ", " + b() + ")");
            break;
        case AgalOp::Frc:
            assign(ins, "fract(" + a + ")");
            break;
        case AgalOp::Sqt:
            assign(ins, "sqrt(" + a + ")");
            break;
        case AgalOp::Rsq:
            assign(ins, "inversesqrt(" + a + ")");
            break;
        case AgalOp::Pow:
            assign(ins, "pow(" + a + ", " + b() + ")");
            break;
        case AgalOp::Log:
            assign(ins, "log2(" + a + ")");
            break;
        case AgalOp::Exp:
            assign(ins, "exp2(" + a + ")");
            break;
        case AgalOp::Nrm:
            // The 0.0 only pads the vec3 to a vec4; mask 0x07 keeps it from overwriting the
            // destination's w.
            assign(ins, "vec4(normalize(" + a + ".xyz), 0.0)", 0x07);
            break;
        case AgalOp::Sin:
            assign(ins, "sin(" + a + ")");
            break;
        case AgalOp::Cos:
            assign(ins, "cos(" + a + ")");
            break;
        case AgalOp::Crs:
            assign(ins, "vec4(cross(" + a + ".xyz, " + b() + ".xyz), 0.0)", 0x07);
            break;
        case AgalOp::Dp3:
            // vec4() spreads the scalar over all components, so any write mask picks up the same
            // value.
            assign(ins, "vec4(dot(" + a + ".xyz, " + b() + ".xyz))");
            break;
        case AgalOp::Dp4:
            assign(ins, "vec4(dot(" + a + ", " + b() + "))");
            break;
        case AgalOp::Abs:
            assign(ins, "abs(" + a + ")");
            break;
        case AgalOp::Neg:
            assign(ins, "-" + a);
            break;
        case AgalOp::Sat:
            assign(ins, "clamp(" + a + ", 0.0, 1.0)");
            break;
        case AgalOp::M33:
            assign(ins, matrix(ins, 3, true), 0x07);
            break;
        case AgalOp::M44:
            assign(ins, matrix(ins, 4, false));
            break;
        case AgalOp::M34:
            assign(ins, matrix(ins, 3, false), 0x07);
            break;
        case AgalOp::Ddx:
            assign(ins, "dFdx(" + a + ")");
            break;
        case AgalOp::Ddy:
            assign(ins, "dFdy(" + a + ")");
            break;
        case AgalOp::Ife:
            // Branches compare only the first component after the swizzle. Braces are emitted as
            // the instructions come, with no check of their pairing, so each Els or Eif needs an
            // open branch before it.
            line("if (" + a + ".x == " + b() + ".x) {");
            ++mDepth;
            break;
        case AgalOp::Ine:
            line("if (" + a + ".x != " + b() + ".x) {");
            ++mDepth;
            break;
        case AgalOp::Ifg:
            line("if (" + a + ".x > " + b() + ".x) {");
            ++mDepth;
            break;
        case AgalOp::Ifl:
            line("if (" + a + ".x < " + b() + ".x) {");
            ++mDepth;
            break;
        case AgalOp::Els:
            --mDepth;
            line("} else {");
            ++mDepth;
            break;
        case AgalOp::Eif:
            --mDepth;
            line("}");
            break;
        case AgalOp::Ted:
        case AgalOp::Tex:
            assign(ins, sample(ins));
            break;
        case AgalOp::Kil:
            // Zero is kept; only a negative value drops the fragment.
            line("if (" + a + ".x < 0.0) discard;");
            break;
        case AgalOp::Sge:
            // The comparison yields a bvec4, and vec4() turns true into 1.0 and false into 0.0,
            // component by component: (0.5, 2, 1, 0) against all ones gives (0, 1, 1, 0).
            assign(ins, "vec4(greaterThanEqual(" + a + ", " + b() + "))");
            break;
        case AgalOp::Slt:
            assign(ins, "vec4(lessThan(" + a + ", " + b() + "))");
            break;
        case AgalOp::Sgn:
            assign(ins, "sign(" + a + ")");
            break;
        case AgalOp::Seq:
            assign(ins, "vec4(equal(" + a + ", " + b() + "))");
            break;
        case AgalOp::Sne:
            assign(ins, "vec4(notEqual(" + a + ", " + b() + "))");
            break;
        }
    }

    const AgalProgram& mProgram;
    // Declared length of the program's constant array; the last index a relative read may reach is
    // one less.
    int mConstants;
    // Open branches, used for indentation only; depth 0 still indents by four spaces, being inside
    // main().
    int mDepth = 0;
    std::string mOut;
};

// With relative addressing the register is known only when the shader runs, so the whole constant
// range is declared. Otherwise the highest index used decides: 6 gives a length of 7.
int constantCount(const AgalProgram& p) {
    if (p.usesRelativeAddressing()) return static_cast<int>(p.constantLimit());
    return p.maxIndex(AgalRegister::Constant) + 1;
}

// Declares every index up to the highest, gaps included. The zero start gives a defined value to a
// component that is read before it is written.
std::string temporaries(const AgalProgram& p, const char* prefix) {
    std::string out;
    for (int i = 0; i <= p.maxIndex(AgalRegister::Temporary); ++i)
        out += "    vec4 " + std::string(prefix) + std::to_string(i) + " = vec4(0.0);\n";
    return out;
}

} // namespace

GlslSources GlslTranslator::translate(const AgalProgram& vertex, const AgalProgram& fragment) {
    GlslSources out;
    out.vertexConstants = constantCount(vertex);
    out.fragmentConstants = constantCount(fragment);
    // The union is needed: a varying that is only read must still be declared by the vertex shader
    // for the pair to link, and one that is only written needs a declaration for the statements
    // assigning it.
    const uint32_t varyings = fragment.varyingsRead() | vertex.varyingsWritten();

    std::string& vs = out.vertex;
    // GLSL ES 3.00 requires the #version directive on the very first line, so nothing may be put
    // ahead of it.
    vs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // GLSL has no zero-length arrays, so a program without constants gets no declaration.
    if (out.vertexConstants > 0) vs += "uniform vec4 vc[" + std::to_string(out.vertexConstants) + "];\n";
    for (int i = 0; i < 8; ++i)
        if (vertex.attributesUsed() & (1u << i))
            vs += "layout(location = " + std::to_string(i) + ") in vec4 va" + std::to_string(i) + ";\n";
    for (int i = 0; i < 32; ++i)
        if (varyings & (1u << i)) vs += "out vec4 v" + std::to_string(i) + ";\n";
    vs += "void main() {\n    vec4 op = vec4(0.0);\n" + temporaries(vertex, "vt");
    // Zeroed before the program's own statements, so partly written varyings have defined values
    // in their other components.
    for (int i = 0; i < 32; ++i)
        if (varyings & (1u << i)) vs += "    v" + std::to_string(i) + " = vec4(0.0);\n";
    vs += Writer(vertex, out.vertexConstants).body();
    // The program writes the local op, possibly in pieces, and the conversion is applied once at
    // the end. For w = 2, depths 0, 1 and 2 become -2, 0 and 2.
    vs += "    gl_Position = vec4(op.x, -op.y, op.z * 2.0 - op.w, op.w);\n}\n";

    std::string& fs = out.fragment;
    fs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    if (out.fragmentConstants > 0) fs += "uniform vec4 fc[" + std::to_string(out.fragmentConstants) + "];\n";
    for (int i = 0; i < 8; ++i) {
        if (!(fragment.samplersUsed() & (1u << i))) continue;
        fs += "uniform sampler2D fs" + std::to_string(i) + ";\n";
    }
    // Only what is read is declared here; an extra output of the vertex shader does not stop the
    // link.
    for (int i = 0; i < 32; ++i)
        if (fragment.varyingsRead() & (1u << i)) fs += "in vec4 v" + std::to_string(i) + ";\n";
    fs += "layout(location = 0) out vec4 fragColor;\n";
    fs += "void main() {\n    vec4 oc = vec4(0.0);\n" + temporaries(fragment, "ft");
    // A shader that assigns gl_FragDepth replaces the rasterised depth, so it is written only when
    // the program uses the depth output. The zeroed od gives it a value even if the program's
    // write sits in a branch not taken.
    const bool depth = fragment.maxIndex(AgalRegister::DepthOutput) >= 0;
    if (depth) fs += "    vec4 od = vec4(0.0);\n";
    fs += Writer(fragment, out.fragmentConstants).body();
    fs += "    fragColor = oc;\n";
    if (depth) fs += "    gl_FragDepth = od.x;\n";
    fs += "}\n";
    return out;
}

} // namespace platform::display3d
