#pragma once

#include "core/calc/Controller.h"

#include <QString>
#include <QtGlobal>

namespace korvan {

class Store;

// A variant's controller: its settings as stored, what the simulation reads of the variant and
// the project, and the simulation's result.
struct VariantController {
    qint64 variantKod = 0;
    QString VarNum;
    ControllerSettings settings;
    double Qk = 0;               // the installation's power: the most the threshold may be
    double Unom = 0;             // V, for C/k
    std::vector<double> modules; // every module of the variant, the fixed part's included
    ControllerInput input;
    ControllerResult result;
};

// The most steps a simulated controller has: real ones have a few dozen outputs at most.
inline constexpr int MaxControllerSteps = 100;

// Reads the variant and runs its controller over its periods, with its stored settings or with
// these (checked first). An error when the variant is not there or has more steps than a
// controller can have.
VariantController runVariantController(Store &store, qint64 variantKod,
                                       const std::optional<ControllerSettings> &settings = std::nullopt);

// What is wrong with the settings for the variant's installation (its power and voltage).
std::optional<ControllerProblem> checkVariantController(Store &store, qint64 variantKod,
                                                        const ControllerSettings &settings);
// Checks the settings and stores them; an error naming the field and the value, with nothing
// written, when they do not pass.
void setVariantController(Store &store, qint64 variantKod, const ControllerSettings &settings);

} // namespace korvan
