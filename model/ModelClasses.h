#pragma once

namespace model {

// Enters the model's classes in the class registry: the two records with their
// by-name tables and serialisation aliases (the user file and the experiment
// files hold them under those aliases), and the value objects.
void registerModelClasses();

} // namespace model
