#pragma once

namespace shell {

// Enters the shell's classes in the class registry: the framework's command
// types (so a command named in a file is found like one bound in code) and the
// signal types ("signals.ISignal" and the classes that are signals).
void registerShellClasses();

} // namespace shell
