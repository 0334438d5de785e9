/*
 * Declares the helper classes by name for headers needing only pointers or references.
 */
#pragma once

namespace model::utils {

class AndroidTool;
class AnalyticsEvent;
class UrlPathStr;
class VersionData;

} // namespace model::utils
