/*
 * Forward declarations that let headers name these classes without including them.
 */
#pragma once

namespace platform::system {

class Capabilities;
class ProcessLauncher;
class Settings;
class System;

} // namespace platform::system
