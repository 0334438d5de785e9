/*
 * Forward declarations and shared-pointer aliases for the loading classes, so headers that merely
 * mention them need not include their definitions.
 */
#pragma once

#include <memory>

namespace platform::net {

class Loader;
class LoaderInfo;
class URLLoader;
class URLRequest;
class URLRequestHeader;
class URLVariables;

using LoaderPtr = std::shared_ptr<Loader>;
using URLLoaderPtr = std::shared_ptr<URLLoader>;
using URLRequestPtr = std::shared_ptr<URLRequest>;
using URLRequestHeaderPtr = std::shared_ptr<URLRequestHeader>;
using URLVariablesPtr = std::shared_ptr<URLVariables>;

} // namespace platform::net
