/*
 * Names the error classes for code that needs only pointers or references.
 */
#pragma once

namespace scene::errors {

class AbstractClassError;
class AbstractMethodError;
class MissingContextError;

} // namespace scene::errors
