#pragma once

#include "core/calc/ModuleSwitching.h"

#include <QString>
#include <optional>
#include <vector>

namespace korvan {

// What a detuned step really delivers, and the voltage its capacitors run at. Pure.

// What a type's module powers mean: what a step delivers at the type's Unom (the default), or the
// capacitors' rated power at their rated voltage Ucn.
enum class PowerBasis { Delivered, Rated };

// The words the catalogue stores and the command-line program reads: "delivered", "rated".
QString powerBasisWord(PowerBasis basis);
std::optional<PowerBasis> powerBasisOfWord(const QString &word);

// What a catalogue type says of its capacitors.
struct CapacitorRating {
    std::optional<double> Ucn; // V, the capacitors' rated voltage
    PowerBasis basis = PowerBasis::Delivered;
    bool operator==(const CapacitorRating &) const = default;
};

// A catalogue type as the conversion of its module powers reads it.
struct TypeRating {
    std::optional<double> Unom;     // V, the network's
    std::optional<double> detuning; // p, %; none: no reactor
    CapacitorRating rating;

    // Whether module powers are converted: rated powers with both voltages known.
    bool converts() const;
};

// The voltage the capacitors run at behind a reactor of p %: Unom / (1 - p/100).
double capacitorVoltage(double Unom, std::optional<double> detuning);

// The power a module of this power delivers: Qn * (Unom / Ucn)^2 / (1 - p/100) for rated powers,
// the power itself (bit for bit) otherwise. Every use of a module's power goes through this.
double deliveredPower(double Q, const TypeRating &type);
// The groups of a type with their delivered powers, counts as they are.
std::vector<ModuleGroup> deliveredGroups(const std::vector<ModuleGroup> &groups, const TypeRating &type);

// The check of the capacitors' voltage: Uc against Ucn.
struct CapacitorVoltage {
    double Uc = 0;       // V
    double Ucn = 0;      // V
    double margin = 0;   // %, (Ucn - Uc) / Ucn * 100; below 0: above the rating
    bool marked = false; // above the rating, or within 10 % of it where harmonics are present
};
// How close the capacitors may come to their rated voltage where the supply carries harmonics, %.
constexpr double HarmonicsVoltageMargin = 10;

// None without Unom or Ucn.
std::optional<CapacitorVoltage> checkCapacitorVoltage(const TypeRating &type, bool harmonics);
// «Напряжение на конденсаторах 430 В при номинальном 440 В: запас 2 %»
QString capacitorVoltageText(const CapacitorVoltage &check);

} // namespace korvan
