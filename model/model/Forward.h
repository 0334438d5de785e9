/*
 * Declares these class names in their namespaces so that pointers and references need no full
 * definitions.
 */
#pragma once

#include <memory>

namespace model::model {

class ClassRegister;
class ClassRegisterManager;
class ConfigProxy;
class PhysicsDataProxy;
class ThridPartyProxy;
class URLRequestProxy;
class UserDataProxy;

namespace vo {
class EyeDataVO;
class ShareSettingVO;
class ThridPartyLoginButtonVO;
} // namespace vo

} // namespace model::model
