/*
 * Names the proxy and value-object classes without defining them, enough for code that only holds
 * pointers or references.
 */
#pragma once

#include <memory>

namespace model::vo {
class EyeDataVO;
class ShareSettingVO;
class ThridPartyLoginButtonVO;
} // namespace model::vo

namespace model::proxy {

class ClassRegister;
class ClassRegisterManager;
class ConfigProxy;
class PhysicsDataProxy;
class ThridPartyProxy;
class URLRequestProxy;
class UserDataProxy;

} // namespace model::proxy
