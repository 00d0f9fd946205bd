#!/usr/bin/env python3
"""Cross-check of the power-factor controller from outside the program.

The controller is simulated here once more, second by second, from its rules as the program
describes them to the user:

  d = Q - Qfix - Qc - P * tg(arccos Cos_target), Qc the steps that are on;
  switch on when d >= Band has held for Delay seconds: the step that is off, has been off for at
  least Reclose seconds, with the largest Qstup such that Qstup - d <= Band, among equal steps the
  one off longest (if none is available yet, wait until one is);
  switch off when d <= -Band has held for Delay seconds: the step that is on with the largest
  Qstup such that d + Qstup <= Band, among equal steps the one on longest;
  after a switching the delay starts again, one step per switching, other ties to the lower step
  number; a step switched at a moment is not switched back at that moment;
  the load of a period is constant, the day repeats; run the day twice from all steps off and
  report the second.

The random graphs have whole-minute periods and the delays whole seconds, so every event falls on
a whole second and a simulation that looks at each second is exact.  Results are compared with
what `korvan-vkp-cli controller` prints for random projects imported with random settings.

Usage: crosscheck_controller.py PATH-TO-korvan-vkp-cli
Environment: KORVAN_XCHECK_SEED overrides the random seed, KORVAN_XCHECK_PROJECTS the number
of random projects.  Only the Python standard library is used.
"""

import json
import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crosscheck_engine import (CAPTIONS, MODE_LIMITS, Cli, R, build_module_list,  # noqa: E402
                               compensated_values, day_bill, select_modules)

DAY = 86400
MARGIN = 1e-9


def tg(c):
    return math.sqrt(1 - c * c) / c


def controller_steps(groups, qfix):
    """One step per module in row order; the fixed part takes the smallest modules first, the
    later of equal ones first, while their sum stays within Qfix."""
    powers = [p for p, n in groups for _ in range(n)]
    order = sorted(range(len(powers)), key=lambda i: (powers[i], -i))
    fixed, out = 0.0, set()
    for i in order:
        if qfix <= 0 or fixed + powers[i] > qfix + 1e-9:
            break
        fixed += powers[i]
        out.add(i)
    return [p for i, p in enumerate(powers) if i not in out], fixed


def simulate(minutes, steps, qfix, cos_target, band, delay, reclose):
    """minutes: [(first minute, last minute + 1, P, Q)] covering the day.  Returns the closings of
    each step on the second day and the kVAr-seconds of the steps in each period, with the
    seconds drawn/fed back/working/below the target."""
    t_allowed = tg(cos_target)
    load = [None] * DAY
    period_of = [0] * DAY
    for k, (a, b, P, Q) in enumerate(minutes):
        for s in range(a * 60, b * 60):
            load[s] = (P, Q)
            period_of[s] = k
    on = [False] * len(steps)
    since = [-math.inf] * len(steps)
    closings = [0] * len(steps)
    qc_seconds = [0.0] * len(minutes)
    drawn = fed = working = below = 0.0
    need_on = need_off = None
    last_switch = -math.inf

    def excess(P, Q):
        return Q - qfix - sum(s for s, o in zip(steps, on) if o) - P * t_allowed

    for t in range(2 * DAY):
        P, Q = load[t % DAY]
        while True:
            d = excess(P, Q)
            need_on = (need_on if need_on is not None else t) if d >= band - MARGIN else None
            need_off = (need_off if need_off is not None else t) if d <= -band + MARGIN else None
            chosen = None
            if need_on is not None and t - max(need_on, last_switch) >= delay:
                for i, q in enumerate(steps):
                    if on[i] or since[i] == t or t - since[i] < reclose or q - d > band + MARGIN:
                        continue
                    if chosen is None or q > steps[chosen] or (q == steps[chosen] and since[i] < since[chosen]):
                        chosen = i
            if chosen is None and need_off is not None and t - max(need_off, last_switch) >= delay:
                for i, q in enumerate(steps):
                    if not on[i] or since[i] == t or d + q > band + MARGIN:
                        continue
                    if chosen is None or q > steps[chosen] or (q == steps[chosen] and since[i] < since[chosen]):
                        chosen = i
            if chosen is None:
                break
            on[chosen] = not on[chosen]
            since[chosen] = t
            last_switch = t
            if on[chosen] and t >= DAY:
                closings[chosen] += 1
        if t >= DAY:
            qc = sum(s for s, o in zip(steps, on) if o)
            qc_seconds[period_of[t % DAY]] += qc
            q1 = Q - qfix - qc
            if q1 > 0:
                drawn += q1
            else:
                fed -= q1
            if P > 0:
                working += 1
                if abs(q1) > P * t_allowed + MARGIN:
                    below += 1
    return closings, qc_seconds, drawn / 3600, fed / 3600, working, below


def random_graph(rng):
    lengths = rng.choice([[60], [15], [1, 1, 2, 1, 5], [1], [30, 60, 5]])
    minutes, at = [], 0
    P, Q = rng.uniform(50, 300), rng.uniform(20, 200)
    while at < 1440:
        n = min(rng.choice(lengths), 1440 - at)
        P = max(0.0, round(P + rng.uniform(-40, 40), 1))
        Q = max(0.0, round(Q + rng.uniform(-35, 35), 1))
        if rng.random() < 0.03:
            P = 0.0
        minutes.append((at, at + n, P, Q))
        at += n
    return minutes


def random_settings(rng, type_row, steps):
    s = {}
    if rng.random() < 0.6:
        s["Cos_target"] = rng.choice([0.9, 0.93, 0.95, 0.97, 0.99, 1])
    r = rng.random()
    smallest = min(steps) if steps else 1
    if r < 0.3:
        s["Band"] = round(rng.uniform(0.3, 0.9) * smallest, 2)
    elif r < 0.5 and type_row["Unom"]:
        s["CT"] = rng.choice([100, 200, 400, 600])
        s["Ck"] = round(0.6 * smallest * 1000 / (math.sqrt(3) * type_row["Unom"] * s["CT"] / 5), 3)
    if rng.random() < 0.7:
        s["Delay"] = rng.choice([0, 10, 30, 40, 45, 90, 180])
    if rng.random() < 0.6:
        s["Reclose"] = rng.choice([0, 20, 60, 120, 300])
    if rng.random() < 0.3:
        s["Life"] = rng.choice([1000, 50000, 200000])
    return s


def expected(project, variant, groups, type_row, billing):
    """The controller's result as the rules give it."""
    mode = CAPTIONS.index(variant["Rejim"])
    limits = {k: variant.get(k) for k in ("Cosf_min", "Cosf_max", "Cosf_tr")}
    steps, fixed = controller_steps(groups, variant.get("Qfix", 0))
    c = variant.get("controller", {})
    cos_target = c.get("Cos_target", limits["Cosf_min"] if limits["Cosf_min"] is not None else 0.95)
    unom = type_row["Unom"] or 380
    if "Band" in c:
        band = c["Band"]
    elif "Ck" in c:
        band = c["Ck"] * (c["CT"] / 5) * math.sqrt(3) * unom / 1000
    else:
        band = 0.65 * min(steps) if steps else 0.0
    delay, reclose, life = c.get("Delay", 40), c.get("Reclose", 60), c.get("Life", 100000)
    minutes = project["minutes"]
    closings, qc_seconds, wq, wq_lead, working, below = simulate(minutes, steps, fixed, cos_target, band, delay,
                                                                 reclose)
    year = project["YearDay"]
    modules = build_module_list(groups)
    ta, tq = project["Tarif_a"], project["Tarif_q"]
    mode_periods, ctrl_periods, periods = [], [], []
    for k, (a, b, P, Q) in enumerate(minutes):
        p = {"T1": a / 60, "T2": b / 60, "P": P, "Q": Q}
        qku, _ = select_modules(mode, modules, P, Q, limits["Cosf_min"], limits["Cosf_max"], limits["Cosf_tr"],
                                variant.get("Qfix", 0))
        qc = qc_seconds[k] / ((b - a) * 60)
        q1 = Q - fixed - qc
        s = math.sqrt(P * P + q1 * q1)
        periods.append({"Qc": qc, "Q1": q1, "Cosf": None if s == 0 else P / s})
        mode_periods.append((p, qku))
        ctrl_periods.append((p, fixed + qc))

    def payment(rows):
        values = [compensated_values(p, qku, type_row["Pp"], variant["Kp"], ta, tq) for p, qku in rows]
        if billing:
            return day_bill([(p["T1"], p["T2"], v["Wak"], v["Q1"]) for (p, _), v in zip(rows, values)],
                            billing, ta, tq)[2]
        return sum(v["$Wsk"] for v in values)

    pay, pay_mode = payment(ctrl_periods), payment(mode_periods)
    busiest = max(closings) if closings else 0
    return {
        "steps": [{"Step": i + 1, "Qstup": q, "Closings_day": n, "Closings_year": n * year}
                  for i, (q, n) in enumerate(zip(steps, closings))],
        "Life_years": life / (busiest * year) if busiest and year else None,
        "periods": periods,
        "day": {"Wq": wq, "Wq_lead": wq_lead, "Payment": pay},
        "Payment_mode": pay_mode,
        "Saving_diff_year": (pay_mode - pay) * year,
        "Below_target_share": below / working if working else None,
        "Band": band,
    }


class Mismatch(Exception):
    pass


def compare(where, got, want):
    def close(field, a, b, margin):
        if (a is None) != (b is None) or (a is not None and abs(a - b) > margin):
            raise Mismatch("%s %s: program %r, model %r" % (where, field, a, b))

    if got["steps"] != want["steps"]:
        raise Mismatch("%s steps: program %r, model %r" % (where, got["steps"], want["steps"]))
    close("settings.Band", got["settings"]["Band"], want["Band"], 0.0006)
    life_margin = 0.006 if want["Life_years"] is None else 0.006 + 1e-9 * want["Life_years"]
    close("Life_years", got["Life_years"], want["Life_years"], life_margin)
    if len(got["periods"]) != len(want["periods"]):
        raise Mismatch("%s: %d periods, model %d" % (where, len(got["periods"]), len(want["periods"])))
    for k, (g, w) in enumerate(zip(got["periods"], want["periods"])):
        close("period %d Qc" % (k + 1), g["Qc"], w["Qc"], 0.0051)
        close("period %d Q1" % (k + 1), g["Q1"], w["Q1"], 0.0051)
        close("period %d Cosf" % (k + 1), g["Cosf"], w["Cosf"], 0.00051)
    for f in ("Wq", "Wq_lead", "Payment"):
        close("day." + f, got["day"][f], want["day"][f], 0.0051 + 1e-9 * abs(want["day"][f]))
    close("Payment_mode", got["Payment_mode"], want["Payment_mode"], 0.0051 + 1e-9 * abs(want["Payment_mode"]))
    # The year multiplies the day's unrounded payments: the rounding of the printed ones does not bound it.
    close("Saving_diff_year", got["Saving_diff_year"], want["Saving_diff_year"], 0.0051 + 1e-9 * abs(
        want["Saving_diff_year"]) + 1e-6)
    close("Below_target_share", got["Below_target_share"], want["Below_target_share"], 0.00005)


def self_test():
    """The hand-worked case: Q alternating each minute between 0 and 10 kVAr at cos(f) 1."""
    minutes = [(m, m + 1, 100.0, 10.0 if m % 2 else 0.0) for m in range(1440)]
    for steps, delay, reclose, want in (([10.0], 30, 60, [720]), ([10.0], 90, 60, [0]), ([10.0], 30, 300, [240]),
                                        ([10.0] * 3, 30, 300, [240] * 3)):
        got = simulate(minutes, steps, 0.0, 1.0, 6.5, delay, reclose)[0]
        if got != want:
            raise Mismatch("own model, %r delay %d reclose %d: %r closings, by hand %r" % (steps, delay, reclose,
                                                                                         got, want))


def main():
    program = sys.argv[1]
    self_test()
    seed = int(os.environ.get("KORVAN_XCHECK_SEED", "20261213"))
    count = int(os.environ.get("KORVAN_XCHECK_PROJECTS", "6"))
    print("seed %d (set KORVAN_XCHECK_SEED to change it), %d random projects" % (seed, count))
    rng = random.Random(seed)
    failures = 0
    with tempfile.TemporaryDirectory() as data_dir:
        cli = Cli(program, data_dir)
        catalogue = cli("catalogue-export")
        types = []
        for company in catalogue:
            for t in company.get("types", []):
                if t.get("modules"):
                    types.append((company["Company"], t))
        for n in range(count):
            minutes = random_graph(rng)
            project = {"Name": "Регулятор %d" % (n + 1), "Tarif_a": round(rng.uniform(1, 5), 2),
                       "Tarif_q": round(rng.uniform(0.1, 1), 2), "MonthDay": 21, "YearDay": rng.choice([250, 365]),
                       "periods": [{"T1": a / 60, "T2": b / 60, "P": P, "Q": Q} for a, b, P, Q in minutes]}
            billing = None
            if rng.random() < 0.5:
                billing = {"zones": [{"T1": 0, "T2": 7, "Tarif_a": 1.5}, {"T1": 7, "T2": 24, "Tarif_a": 4.0}],
                           "Tg_limit": 0.25, "Tarif_q_lead": 0.3}
                project["billing"] = billing
            variants, groups_of, type_of = [], [], []
            for v in range(2):
                company, t = rng.choice(types)
                groups = [(m["Qstup"], m["Kol_vo"]) for m in t["modules"]]
                mode = rng.randrange(5)
                variant = {"Company": company, "TipKU": t["Name"], "VarNum": v + 1, "Kp": 0.12,
                           "Rejim": CAPTIONS[mode]}
                for k in MODE_LIMITS[mode]:
                    variant[k] = {"Cosf_min": 0.92, "Cosf_max": 0.99, "Cosf_tr": 0.96}[k]
                modules = build_module_list(groups)
                if rng.random() < 0.4 and len(modules) > 1:
                    variant["Qfix"] = sum(modules[-rng.randrange(1, len(modules)):])
                steps, _ = controller_steps(groups, variant.get("Qfix", 0))
                settings = random_settings(rng, t, steps)
                if settings:
                    variant["controller"] = settings
                variants.append(variant)
                groups_of.append(groups)
                type_of.append(t)
            project["variants"] = variants
            kod = cli("import", "-", stdin=project)["Kod"]
            project["minutes"] = minutes
            exported = cli("export", str(kod))
            for v, variant in enumerate(variants):
                where = "project %d variant %d" % (n + 1, v + 1)
                got = cli("controller", str(kod), "--variant", str(v + 1))
                stored = exported["project2.db"][v].get("controller")
                if stored != variant.get("controller"):
                    print("FAIL %s: exported settings %r, imported %r" % (where, stored, variant.get("controller")))
                    failures += 1
                try:
                    compare(where, got, expected(project, variant, groups_of[v], type_of[v], billing))
                except Mismatch as e:
                    print("FAIL %s" % e)
                    failures += 1
                else:
                    closings = sum(s["Closings_day"] for s in got["steps"])
                    print("ok   %s: %d periods, %d steps, %d closings a day" % (where, len(minutes),
                                                                               len(got["steps"]), closings))
    if failures:
        print("%d mismatches" % failures)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
