/*
 * Enters the class records of the URL loader, request, header and variables into the shared
 * registry. It does not call registerClass(), so filling the by-name tables is a separate step.
 */
#include "platform/net/NetClasses.h"

#include "platform/lang/ClassRegistry.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestHeader.h"
#include "platform/net/URLVariables.h"

namespace platform::net {

void registerNetClasses() {
    auto& registry = lang::ClassRegistry::instance();
    for (const lang::ClassInfo* info :
         {&URLLoader::staticClassInfo(), &URLRequest::staticClassInfo(), &URLRequestHeader::staticClassInfo(),
          &URLVariables::staticClassInfo()})
        registry.add(*info);
}

} // namespace platform::net
