#pragma once

namespace util::comp {

class TURLLoader;

} // namespace util::comp
