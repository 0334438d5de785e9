#pragma once

namespace util::crypto {

class Base64;
class MD5;
class MD5Context;

} // namespace util::crypto
