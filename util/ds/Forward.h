#pragma once

namespace util::ds {

class Collection;
class HashMap;
class Iterator;

} // namespace util::ds
