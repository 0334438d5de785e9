/*
 * Names the two records and their shared pointers without their definitions.
 */
#pragma once

#include <memory>

namespace model::data {

class ExperimentData;
class UserData;
using ExperimentDataPtr = std::shared_ptr<ExperimentData>;
using UserDataPtr = std::shared_ptr<UserData>;

} // namespace model::data
