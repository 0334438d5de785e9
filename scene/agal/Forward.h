/*
 * Declares the assembler's classes for code needing only pointers or references.
 */
#pragma once

namespace scene::agal {

class AGALAssembler;
class OpCode;
class Register;
class Sampler;

} // namespace scene::agal
