#!/usr/bin/env python3
"""Cross-check of the calculation engine from outside the program.

The characteristics without and with compensation and the module switching are computed here
once more, independently, in plain Python, and compared field by field with what
korvan-vkp-cli stores for randomly generated catalogues and projects.  The same cases also go
through "recalc" (nothing may change) and "copy" (the copy must equal its source).

Usage: crosscheck_engine.py PATH-TO-korvan-vkp-cli
Environment: KORVAN_XCHECK_SEED overrides the random seed, KORVAN_XCHECK_PROJECTS the number
of random projects per run, KORVAN_XCHECK_RUNS the number of runs (a fresh data directory each).
Only the Python standard library is used.
"""

import json
import math
import os
import random
import sqlite3
import subprocess
import sys
import tempfile

# ---------------------------------------------------------------------------------------------
# The calculation, written from the rules of the program's domain
# ---------------------------------------------------------------------------------------------

SQRT3 = math.sqrt(3.0)
VOLTAGE = 0.38

CAPTIONS = [
    "полная компенсация",
    "cos(f) не более заданного значения",
    "cos(f) не менее заданного значения",
    "cos(f) в заданном диапазоне значений",
    "минимальное отклонение cos(f) от требуемого значения",
]

# Which cos(f) limits each mode keeps in the variant (the others are stored as null).
MODE_LIMITS = {
    0: (),
    1: ("Cosf_max",),
    2: ("Cosf_min",),
    3: ("Cosf_min", "Cosf_max"),
    4: ("Cosf_tr",),
}


def R(x, d):
    """Rounding of every stored value: divide by 0.01 (or 0.001), round half to even, multiply back."""
    step = 0.01 if d == 2 else 0.001
    return round(x / step) * step


def div_or_none(a, b, d):
    return None if b == 0 else R(a / b, d)


def current(s):
    return R(s / SQRT3 / VOLTAGE, 2)


def period_values(p, tarif_a, tarif_q):
    """One load period without compensation; each step uses the rounded earlier results."""
    T1, T2, P, Q = p["T1"], p["T2"], p["P"], p["Q"]
    r = {}
    r["S"] = R(math.sqrt(P * P + Q * Q), 2)
    r["I"] = current(r["S"])
    r["Cosf"] = div_or_none(P, r["S"], 3)
    r["Tgf"] = div_or_none(Q, P, 3)
    r["Wa"] = R(P * (T2 - T1), 2)
    r["Wq"] = R(Q * (T2 - T1), 2)
    r["Ws"] = R(math.sqrt(r["Wa"] * r["Wa"] + r["Wq"] * r["Wq"]), 2)
    r["$Wa"] = R(r["Wa"] * tarif_a, 2)
    r["$Wq"] = R(r["Wq"] * tarif_q, 2)
    r["$Ws"] = R(r["$Wa"] + r["$Wq"], 2)
    return r


def period_exact(p, tarif_a, tarif_q):
    """One load period's energies and money before any rounding: what the day's sums add, so
    that the same load sampled by the hour or by the minute gives the same day."""
    t = p["T2"] - p["T1"]
    wa = p["P"] * t
    wq = p["Q"] * t
    return {"Wa": wa, "Wq": wq, "Ws": math.sqrt(wa * wa + wq * wq), "$Wa": wa * tarif_a, "$Wq": wq * tarif_q,
            "$Ws": wa * tarif_a + wq * tarif_q}


def project_totals(periods, rows, month_day, year_day, bill=None):
    """The project's daily, monthly and yearly values from the periods' unrounded values
    (period_exact); under billing rules the money is the day's bill (active, reactive, the day's
    payment)."""
    sums = {k: 0.0 for k in ("Wa", "Wq", "Ws", "$Wa", "$Wq", "$Ws")}
    for row in rows:
        for k in sums:
            sums[k] += row[k]
    if bill:
        sums["$Wa"], sums["$Wq"], sums["$Ws"] = bill
    t1min = min(p["T1"] for p in periods)
    t2max = 0.0
    for p in periods:
        t2max = max(t2max, p["T2"])
    qmin = min(p["Q"] for p in periods)
    qmax = max(p["Q"] for p in periods)
    T = t2max - t1min
    r = {}
    r["Wa"] = R(sums["Wa"], 2)
    r["Wq"] = R(sums["Wq"], 2)
    r["Ws"] = R(sums["Ws"], 2)
    r["Psr"] = div_or_none(sums["Wa"], T, 2)
    r["Qsr"] = div_or_none(sums["Wq"], T, 2)
    r["Ssr"] = div_or_none(sums["Ws"], T, 2)
    r["$Wa"] = R(sums["$Wa"], 2)
    r["$Wq"] = R(sums["$Wq"], 2)
    r["$Ws"] = R(sums["$Ws"], 2)
    r["Cosfe"] = div_or_none(sums["Wa"], sums["Ws"], 3)
    r["Tgfe"] = div_or_none(sums["Wq"], sums["Wa"], 3)
    for suffix, n in (("_m", month_day), ("_g", year_day)):
        for k in ("Wa", "Wq", "Ws", "$Wa", "$Wq", "$Ws"):
            r[k + suffix] = R(sums[k] * n, 2)
    r["Qmin"] = R(qmin, 2)
    r["Qmax"] = R(qmax, 2)
    return r


def compensated_values(p, qku, pp, kp, tarif_a, tarif_q):
    """One load period with the switched-on power qku."""
    T1, T2, P, Q = p["T1"], p["T2"], p["P"], p["Q"]
    r = {}
    r["Q1"] = R(Q - qku, 2)
    r["S"] = R(math.sqrt(P * P + r["Q1"] * r["Q1"]), 2)
    r["I"] = current(r["S"])
    r["Cosf"] = div_or_none(P, r["S"], 3)
    r["Tgf"] = div_or_none(r["Q1"], P, 3)
    # The energy lost in the modules over the period: the specific losses are a power.
    r["Wakp"] = R(pp * qku * (T2 - T1), 2)
    wa0 = R(P * (T2 - T1), 2)
    s0 = R(math.sqrt(P * P + Q * Q), 2)
    i0 = current(s0)
    ik = r["I"]
    if i0 == 0:
        r["Wak"] = R(r["Wakp"] + wa0, 2)
    else:
        r["Wak"] = R(r["Wakp"] + wa0 - kp * wa0 * (i0 * i0 - ik * ik) / (i0 * i0), 2)
    r["Wqk"] = R(r["Q1"] * (T2 - T1), 2)
    r["Wsk"] = R(math.sqrt(r["Wak"] * r["Wak"] + r["Wqk"] * r["Wqk"]), 2)
    r["$Wak"] = R(r["Wak"] * tarif_a, 2)
    r["$Wqk"] = R(r["Wqk"] * tarif_q, 2)
    r["$Wsk"] = R(r["$Wak"] + r["$Wqk"], 2)
    return r


def compensated_exact(p, qku, pp, kp, tarif_a, tarif_q):
    """One compensated period's energies and money before rounding (the day's sums add these):
    the formulas of compensated_values with the powers and currents as stored, the energies not
    rounded."""
    T1, T2, P, Q = p["T1"], p["T2"], p["P"], p["Q"]
    t = T2 - T1
    q1 = R(Q - qku, 2)
    i0 = current(R(math.sqrt(P * P + Q * Q), 2))
    ik = current(R(math.sqrt(P * P + q1 * q1), 2))
    wakp = pp * qku * t
    wa0 = P * t
    wak = wakp + wa0
    if i0 != 0:
        wak -= kp * wa0 * (i0 * i0 - ik * ik) / (i0 * i0)
    wqk = q1 * t
    return {"Wakp": wakp, "Wak": wak, "Wqk": wqk, "Wsk": math.sqrt(wak * wak + wqk * wqk), "$Wak": wak * tarif_a,
            "$Wqk": wqk * tarif_q, "$Wsk": wak * tarif_a + wqk * tarif_q}


SUM_FIELDS = ("Wakp", "Wak", "Wqk", "Wsk", "$Wak", "$Wqk", "$Wsk")


def variant_totals(sums, proj, month_day, year_day):
    """The variant's totals and savings from the unrounded sums of its compensated periods."""
    v = {}
    v["Cosf_i"] = div_or_none(sums["Wak"], sums["Wsk"], 3)
    v["Tgf_i"] = div_or_none(sums["Wqk"], sums["Wak"], 3)
    for k in ("Wakp", "Wak", "Wqk", "Wsk"):
        v[k] = R(sums[k], 2)
    v["DWak"] = R(proj["Wa"] - v["Wak"], 2)
    v["DWqk"] = R(proj["Wq"] - v["Wqk"], 2)
    v["DWsk"] = R(proj["Ws"] - v["Wsk"], 2)
    for k in ("$Wak", "$Wqk", "$Wsk"):
        v[k] = R(sums[k], 2)
    v["D$Wak"] = R(proj["$Wa"] - v["$Wak"], 2)
    v["D$Wqk"] = R(proj["$Wq"] - v["$Wqk"], 2)
    v["D$Wsk"] = R(proj["$Ws"] - v["$Wsk"], 2)
    for suffix, n in (("_m", month_day), ("_g", year_day)):
        v["Wp" + suffix] = R(sums["Wak"] * n, 2)
        v["Wq" + suffix] = R(sums["Wqk"] * n, 2)
        v["Ws" + suffix] = R(sums["Wsk"] * n, 2)
        v["DWp" + suffix] = R(proj["Wa" + suffix] - v["Wp" + suffix], 2)
        v["DWq" + suffix] = R(proj["Wq" + suffix] - v["Wq" + suffix], 2)
        v["DWs" + suffix] = R(proj["Ws" + suffix] - v["Ws" + suffix], 2)
        v["$Wp" + suffix] = R(sums["$Wak"] * n, 2)
        v["$Wq" + suffix] = R(sums["$Wqk"] * n, 2)
        v["$Ws" + suffix] = R(sums["$Wsk"] * n, 2)
        v["D$Wp" + suffix] = R(proj["$Wa" + suffix] - v["$Wp" + suffix], 2)
        v["D$Wq" + suffix] = R(proj["$Wq" + suffix] - v["$Wq" + suffix], 2)
        v["D$Ws" + suffix] = R(proj["$Ws" + suffix] - v["$Ws" + suffix], 2)
    return v


def variant_values(periods, qkus, pp, kp, cena, proj, tarif_a, tarif_q, month_day, year_day, srok=None,
                   billing=None):
    """The compensated periods and the variant's record as the command that writes them leaves it.

    The totals come from all the periods the command leaves; the payback is worked out from the
    final yearly saving, and when there is no price or that saving is 0 it stays what it was
    before the command (`srok`, None for a new variant).
    """
    rows = []
    exact = []
    sums = {k: 0.0 for k in SUM_FIELDS}
    for p, qku in zip(periods, qkus):
        rows.append(compensated_values(p, qku, pp, kp, tarif_a, tarif_q))
        exact.append(compensated_exact(p, qku, pp, kp, tarif_a, tarif_q))
        for k in SUM_FIELDS:
            sums[k] += exact[-1][k]
    if not rows:
        return rows, None
    if billing:
        pay_a, pay_q, total, shares = day_bill(
            [(p["T1"], p["T2"], e["Wak"], r["Q1"]) for p, r, e in zip(periods, rows, exact)], billing, tarif_a,
            tarif_q)
        for row, share in zip(rows, shares):
            row["$Wak"], row["$Wqk"] = R(share[0], 2), R(share[1], 2)
            row["$Wsk"] = R(row["$Wak"] + row["$Wqk"], 2)
        sums["$Wak"], sums["$Wqk"], sums["$Wsk"] = pay_a, pay_q, total
    totals = variant_totals(sums, proj, month_day, year_day)
    saving = totals["D$Ws_g"]
    if cena is not None and saving is not None and saving != 0:
        srok = R(cena / saving, 2)
    totals["Srok"] = srok
    return rows, totals


def day_bill(periods, billing, tarif_a, tarif_q):
    """The day's bill under billing rules, as the rules read: every period (T1, T2, Wp, Q1) cut at
    the zone borders and at the allowance hours, each part getting its period's energies in
    proportion to its length; per zone Wp, Wq+ = max(Q1, 0)*dt, Wq- = max(-Q1, 0)*dt; billed
    Wqb = max(0, Wq+ - Tg_limit*Wp) over the parts inside the hours (Wq+ there without a limit);
    payment sum(Wp*Tarif_a + Wqb*Tarif_q + Wq-*Tarif_q_lead).  Rows with the same prices are one
    zone.  Returns the day's active and reactive money, the day's payment summed zone by zone as
    the formula reads, and each period's (active, reactive) share:
    active at its parts' zone prices, reactive as its share of each zone's billed energy by its Wq+
    inside the hours, plus its fed-back energy."""
    lead = billing.get("Tarif_q_lead") or 0.0
    limit = billing.get("Tg_limit") or 0.0
    hours = billing.get("Tg_hours") or [-1e300, 1e300]
    rows = sorted(billing.get("zones") or [], key=lambda z: z["T1"])
    zones = []  # [tarif_a, tarif_q]
    cuts = []  # (from, to, zone index)
    if not rows:
        zones.append([tarif_a, tarif_q])
        cuts.append((-1e300, 1e300, 0))
    else:
        for z in rows:
            prices = [z["Tarif_a"], z.get("Tarif_q") if z.get("Tarif_q") is not None else tarif_q]
            if prices not in zones:
                zones.append(prices)
            cuts.append([z["T1"], z["T2"], zones.index(prices)])
        cuts[0][0] = -1e300
        cuts[-1][1] = 1e300
    n = len(zones)
    wp_in, wq_in, wq_minus = [0.0] * n, [0.0] * n, [0.0] * n
    parts = []  # (period index, zone, Wp part, Wq+ inside, Wq- part)
    for i, (t1, t2, wp, q1) in enumerate(periods):
        t = t2 - t1
        if t <= 0:
            continue
        for a, b, z in cuts:
            lo, hi = max(t1, a), min(t2, b)
            if hi <= lo:
                continue
            ilo, ihi = max(lo, hours[0]), min(hi, hours[1])
            inside = max(0.0, ihi - ilo)
            part = (i, z, wp * (hi - lo) / t, max(q1, 0.0) * inside, max(-q1, 0.0) * (hi - lo))
            parts.append(part)
            wp_in[z] += wp * inside / t
            wq_in[z] += part[3]
            wq_minus[z] += part[4]
    wqb = [max(0.0, wq_in[z] - limit * wp_in[z]) for z in range(n)]
    wp_all = [0.0] * n
    shares = [[0.0, 0.0] for _ in periods]
    for i, z, wp, wq, wm in parts:
        wp_all[z] += wp
        shares[i][0] += wp * zones[z][0]
        if wq_in[z] > 0:
            shares[i][1] += wqb[z] * zones[z][1] * wq / wq_in[z]
        shares[i][1] += wm * lead
    pay_a = pay_q = total = 0.0
    for z in range(n):
        pay_a += wp_all[z] * zones[z][0]
        pay_q += wqb[z] * zones[z][1] + wq_minus[z] * lead
        total += wp_all[z] * zones[z][0] + wqb[z] * zones[z][1] + wq_minus[z] * lead
    return pay_a, pay_q, total, shares


def build_module_list(groups):
    """One entry per module, largest power first; groups with a count below 1 add nothing."""
    modules = []
    for power, count in groups:
        for _ in range(int(count)):
            at = next((i for i, m in enumerate(modules) if m <= power), None)
            if at is None:
                modules.append(power)
            else:
                modules.insert(at, power)
    return modules


def add_switched_module(switched, power):
    for pair in switched:
        if pair[0] == power:
            pair[1] += 1
            return
    switched.append([power, 1])


def tg(c):
    return math.tan(math.atan2(math.sqrt(1 - c * c), c))


def q_allowed(P, c):
    return R(P * tg(c), 2)


def select_modules(mode, modules, P, Q, cosf_min=None, cosf_max=None, cosf_tr=None, qfix=0.0):
    """Greedy choice over the modules, largest first; returns (Qku, switched list).  With a fixed
    part, the smallest modules summing to qfix are on first and the mode works on the others
    against Q - qfix (nothing more when that is not above 0)."""
    if qfix > 0:
        fixed, rest, switched = 0.0, list(modules), []
        while rest and fixed + rest[-1] <= qfix + 1e-9:
            fixed += rest[-1]
            add_switched_module(switched, rest.pop())
        if Q - fixed <= 0:
            return fixed, switched
        more, others = select_modules(mode, rest, P, Q - fixed, cosf_min, cosf_max, cosf_tr)
        for power, count in others:
            for _ in range(count):
                add_switched_module(switched, power)
        return fixed + more, switched
    if mode in (1, 3):
        L = Q - q_allowed(P, cosf_max)
    if mode in (2, 3):
        N = Q - q_allowed(P, cosf_min)
    if mode == 4:
        T = Q - q_allowed(P, cosf_tr)
    total = 0.0
    switched = []
    for m in modules:
        if mode == 0:
            accept = total + m <= Q
        elif mode == 1:
            accept = total + m <= L
        elif mode == 2:
            accept = total + m <= Q and total <= N
        elif mode == 3:
            accept = total + m <= L and total <= N
        else:
            accept = abs(total + m - T) < abs(total - T) and total + m <= Q
        if accept:
            total += m
            add_switched_module(switched, m)
    return total, switched


# ---------------------------------------------------------------------------------------------
# Expected contents of an exported project
# ---------------------------------------------------------------------------------------------

PROJECT0_FIELDS = [
    "Kod", "Name", "ProjOwner", "ProjDate", "ProjTime", "ProjMemo", "Tarif_a", "Tarif_q", "Cosfe", "Tgfe",
    "Wa", "Wq", "Ws", "Psr", "Qsr", "Ssr", "$Wa", "$Wq", "$Ws", "MonthDay", "YearDay", "Wa_m", "Wq_m",
    "Ws_m", "$Wa_m", "$Wq_m", "$Ws_m", "Wa_g", "Wq_g", "Ws_g", "$Wa_g", "$Wq_g", "$Ws_g", "Qmin", "Qmax",
]
PROJECT1_FIELDS = ["Kod", "Kod0", "T1", "T2", "P", "Q", "S", "I", "Cosf", "Tgf", "Wa", "Wq", "Ws", "$Wa", "$Wq", "$Ws"]
PROJECT2_FIELDS = [
    "Kod", "Kod0", "VarNum", "TipKU", "Qk", "Pp", "Wakp", "Kp", "Cosf_i", "Tgf_i", "Wak", "Wqk", "Wsk",
    "$Wak", "$Wqk", "$Wsk", "DWak", "DWqk", "DWsk", "D$Wak", "D$Wqk", "D$Wsk", "Wp_m", "Wq_m", "Ws_m",
    "$Wp_m", "$Wq_m", "$Ws_m", "DWp_m", "DWq_m", "DWs_m", "D$Wp_m", "D$Wq_m", "D$Ws_m", "Wp_g", "Wq_g",
    "Ws_g", "$Wp_g", "$Wq_g", "$Ws_g", "DWp_g", "DWq_g", "DWs_g", "D$Wp_g", "D$Wq_g", "D$Ws_g", "Srok",
    "Cena", "KodKU0", "KodKU1", "Cosf_tr", "Cosf_max", "Cosf_min", "Rejim",
]
PROJECT3_FIELDS = [
    "Kod", "Kod0", "T1", "T2", "P", "Q", "Qku", "Q1", "S", "I", "Cosf", "Tgf", "Wakp", "Wak", "Wqk", "Wsk",
    "$Wak", "$Wqk", "$Wsk",
]
MODULE_FIELDS = ["Kod", "Kod0", "Stup", "Kol_vo"]


# ---------------------------------------------------------------------------------------------
# What a detuned step delivers, and the supply transformer
# ---------------------------------------------------------------------------------------------

def delivered_power(qn, unom, ucn, p):
    """A module rated qn at the capacitors' ucn, behind a reactor of p %, on a network of unom."""
    r = unom / ucn
    return qn * r * r / (1 - p / 100)


def module_power(t, q):
    """What a module of the type delivers: its power, or converted from the capacitors' rating."""
    if t.get("Q_basis") == "rated" and t.get("Ucn") and t.get("Unom"):
        return delivered_power(q, t["Unom"], t["Ucn"], t.get("Detuning") or 0)
    return q


def transformer_loss(supply, s):
    return supply["Pk"] * (s / supply["Str"]) ** 2


def transformer_q(supply, s):
    return supply["I0"] * supply["Str"] / 100 + supply["Uk"] * s * s / (100 * supply["Str"])


def hv_period(p, supply, s):
    """A period as a meter on the high-voltage side reads it: P + dP_T + P0, Q + Q_T at s."""
    return dict(p, P=p["P"] + transformer_loss(supply, s) + supply["P0"], Q=p["Q"] + transformer_q(supply, s))


def hv_before(p, supply):
    return hv_period(p, supply, math.hypot(p["P"], p["Q"]))


def hv_after(p, qku, pp, supply):
    return hv_period(p, supply, math.hypot(p["P"] + pp * qku, p["Q"] - qku))


def transformer_figures(periods, qkus, pp, supply, tarif_a, year_day):
    """The variant's transformer figures: S before and after, the load losses' energy saved."""
    saved = s_before = s_after = 0.0
    for p, qku in zip(periods, qkus):
        s0 = math.hypot(p["P"], p["Q"])
        s1 = math.hypot(p["P"] + pp * qku, p["Q"] - qku)
        saved += (transformer_loss(supply, s0) - transformer_loss(supply, s1)) * (p["T2"] - p["T1"])
        s_before, s_after = max(s_before, s0), max(s_after, s1)
    return {"dW_day": R(saved, 2), "dW_year": R(saved * year_day, 2), "Money_year": R(saved * year_day * tarif_a, 2),
            "S_max_before": R(s_before, 2), "S_max_after": R(s_after, 2), "Released_kVA": R(s_before - s_after, 2)}


def expected_project(inp, types):
    """Everything the export of the imported project must hold, but for keys, date and time.

    inp is the JSON given to "import"; types maps KodKU1 to the catalogue type as imported.
    """
    ta, tq = inp["Tarif_a"], inp["Tarif_q"]
    md, yd = inp["MonthDay"], inp["YearDay"]
    periods = inp["periods"]
    billing = inp.get("billing")
    supply = inp.get("supply") or {}
    # A meter on the high-voltage side bills P + dP_T + P0 and Q + Q_T, before and after.
    hv = supply.get("Metering") == "hv"
    supply = dict({"P0": 0, "Pk": 0, "I0": 0}, **supply)
    billed = [hv_before(p, supply) for p in periods] if hv else periods
    rows = [dict(T1=p["T1"], T2=p["T2"], P=p["P"], Q=p["Q"], **period_values(b, ta, tq))
            for p, b in zip(periods, billed)]
    exact = [period_exact(b, ta, tq) for b in billed]
    bill = None
    if billing:
        pay_a, pay_q, total, shares = day_bill([(p["T1"], p["T2"], e["Wa"], p["Q"]) for p, e in zip(billed, exact)],
                                               billing, ta, tq)
        bill = (pay_a, pay_q, total)
        for row, share in zip(rows, shares):
            row["$Wa"], row["$Wq"] = R(share[0], 2), R(share[1], 2)
            row["$Ws"] = R(row["$Wa"] + row["$Wq"], 2)
    proj = project_totals(periods, exact, md, yd, bill)
    proj.update(Name=inp["Name"], ProjOwner=inp.get("ProjOwner"), ProjMemo=inp.get("ProjMemo"),
                Tarif_a=ta, Tarif_q=tq, MonthDay=md, YearDay=yd)
    variants = []
    largest = 0  # a variant without a number gets one above the largest so far
    for i, v in enumerate(inp.get("variants", [])):
        number = v.get("VarNum", largest + 1)
        largest = max(largest, number)
        t = types[v["KodKU1"]]
        mode = CAPTIONS.index(v["Rejim"])
        limits = {k: (v[k] if k in MODE_LIMITS[mode] else None) for k in ("Cosf_min", "Cosf_max", "Cosf_tr")}
        modules = build_module_list([(module_power(t, g["Qstup"]), g["Kol_vo"]) for g in t["modules"]])
        qkus, switched = [], []
        for p in periods:
            qku, sw = select_modules(mode, modules, p["P"], p["Q"], limits["Cosf_min"], limits["Cosf_max"],
                                     limits["Cosf_tr"], v.get("Qfix", 0.0))
            qkus.append(qku)
            switched.append(sw)
        cena = t["Cena"] if t["Cena"] is not None else 0.0
        comp_billed = [hv_after(p, qku, t["Pp"], supply) for p, qku in zip(periods, qkus)] if hv else periods
        comp_rows, totals = variant_values(comp_billed, qkus, t["Pp"], v["Kp"], cena, proj, ta, tq, md, yd,
                                           billing=billing)
        rec = dict(totals)
        if v.get("Qfix"):
            rec["Qfix"] = v["Qfix"]
        rec.update(VarNum=number, TipKU=t["Name"][:30], Qk=t["Q"], Pp=t["Pp"], Kp=v["Kp"],
                   Cena=cena, KodKU0=t["KodKU0"], KodKU1=v["KodKU1"], Rejim=v["Rejim"], **limits)
        rec["project5.DB"] = [dict(Stup=module_power(t, g["Qstup"]), Kol_vo=g["Kol_vo"]) for g in t["modules"]]
        if any(k in (inp.get("supply") or {}) for k in ("P0", "Pk", "I0", "Metering")):
            rec["transformer"] = transformer_figures(periods, qkus, t["Pp"], supply, ta, yd)
        rec["project3.DB"] = []
        for p, qku, row, sw in zip(periods, qkus, comp_rows, switched):
            r = dict(T1=p["T1"], T2=p["T2"], P=p["P"], Q=p["Q"], Qku=qku, **row)
            r["project4.DB"] = [dict(Stup=s, Kol_vo=n) for s, n in sw]
            rec["project3.DB"].append(r)
        variants.append(rec)
    return {"project0.db": proj, "project1.db": rows, "project2.db": variants}


# ---------------------------------------------------------------------------------------------
# A load graph from monthly bills
# ---------------------------------------------------------------------------------------------

def daily_share(typical, key):
    """Sum of the typical graph's percentages times the period lengths, over 100."""
    total = 0.0
    for p in typical:
        total += p[key] * (p["T2"] - p["T1"])
    return total / 100


def bill_graph(bill, typical):
    """The typical graph scaled so that its daily energies times the bill's days are the bill's:
    Pmax = Wp / (Days * share), each period's power Pmax * p / 100 to a whole kW, halves to even."""
    def maximum(energy, key):
        return 0.0 if energy == 0 else energy / (bill["Days"] * daily_share(typical, key))
    pmax, qmax = maximum(bill["Wp"], "P"), maximum(bill["Wq"], "Q")
    return [dict(T1=p["T1"], T2=p["T2"], P=float(round(pmax * p["P"] / 100)), Q=float(round(qmax * p["Q"] / 100)))
            for p in typical]


def basis_bill(bills, basis):
    """The chosen month's bill, the first of the largest Wp, or the mean of Wp, Wq and Days."""
    if basis == "max":
        best = bills[0]
        for b in bills:
            if b["Wp"] > best["Wp"]:
                best = b
        return best
    if basis != "average":
        return next(b for b in bills if b["Month"] == basis)
    mean = dict(Month=0, Wp=0.0, Wq=0.0, Days=0.0)
    for b in bills:
        for k in ("Wp", "Wq", "Days"):
            mean[k] += b[k]
    for k in ("Wp", "Wq", "Days"):
        mean[k] /= len(bills)
    return mean


def expected_with_bills(inp, types, bills, typical, basis, yearly):
    """The project after its graph was replaced by the one of the basis bill; with a year of
    bills its yearly values are the sums of the twelve months, each month over its own graph with
    every variant's modules switched on it, and its monthly values those of the basis month."""
    bills = sorted(bills, key=lambda b: b["Month"])
    base = basis_bill(bills, basis)
    graph = bill_graph(base, typical)
    if not yearly:
        want = expected_project(dict(inp, periods=graph), types)
        for rec in want["project2.db"]:
            if rec["D$Ws_g"] == 0:  # the payback stays what it was before the bills
                del rec["Srok"]
        return want
    want = expected_project(dict(inp, periods=graph, MonthDay=base["Days"]), types)
    proj = want["project0.db"]
    proj["MonthDay"] = inp["MonthDay"]
    # Each month is the project over that month's graph, counted over the month's days: its variants
    # switch their modules (with their fixed part) on that graph, its money is the day's bill under
    # the project's billing rules where it has them.
    month_proj, month_vars = [], []
    for bill in bills:
        month = expected_project(dict(inp, periods=bill_graph(bill, typical), MonthDay=bill["Days"],
                                      YearDay=bill["Days"]), types)
        month_proj.append(month["project0.db"])
        month_vars.append(month["project2.db"])
    for k in ("Wa", "Wq", "Ws", "$Wa", "$Wq", "$Ws"):
        total = 0.0
        for pm in month_proj:
            total += pm[k + "_m"]
        proj[k + "_g"] = R(total, 2)
    for i, rec in enumerate(want["project2.db"]):
        for k, pk in (("Wp", "Wa"), ("Wq", "Wq"), ("Ws", "Ws"), ("$Wp", "$Wa"), ("$Wq", "$Wq"), ("$Ws", "$Ws")):
            total = 0.0
            for totals in month_vars:
                total += totals[i][k + "_m"]
            rec[k + "_g"] = R(total, 2)
            rec["D" + k + "_g"] = R(proj[pk + "_g"] - rec[k + "_g"], 2)
        saving = rec["D$Ws_g"]
        if rec["Cena"] is not None and saving != 0:
            rec["Srok"] = R(rec["Cena"] / saving, 2)
        else:  # the payback stays what it was before the bills
            del rec["Srok"]
    return want


def typical_graphs(data_dir):
    """The delivered typical graphs, by industry and enterprise, read from the store's file."""
    db = sqlite3.connect(os.path.join(data_dir, "KorvanVkp1.sqlite"))
    graphs = {}
    for otrasl, name, t1, t2, p, q in db.execute(
            'SELECT i."Otrasl", e."Name", g."T1", g."T2", g."P", g."Q" FROM "sSutGraphic2.db" g '
            'JOIN "sSutGraphic1.db" e ON e."Kod" = g."Kod0" JOIN "sSutGraphic0.db" i ON i."Kod" = e."Kod0" '
            'ORDER BY e."Kod", g."Kod"'):
        graphs.setdefault((otrasl, name), []).append(dict(T1=t1, T2=t2, P=p, Q=q))
    db.close()
    return graphs


def random_bills(rng, typical_keys, month_day):
    """Bills of a random plant: all twelve months (the year their sum) or a few of them."""
    yearly = rng.random() < 0.6
    months = list(range(1, 13)) if yearly else rng.sample(range(1, 13), rng.randint(1, 11))
    level = rng.uniform(2000, 200000)
    bills = []
    for m in months:
        season = 1.5 if m in (1, 2, 12) else (0.7 if m in (6, 7, 8) else 1.0)
        bill = {"Month": m, "Wp": decimal(rng, level * season * 0.9, level * season * 1.1, rng.choice((0, 1, 2))),
                "Wq": 0 if rng.random() < 0.05 else decimal(rng, level * season * 0.3, level * season, 0)}
        if rng.random() < 0.7:
            bill["Days"] = rng.randint(1, 31)
        bills.append(bill)
    basis = rng.choice(["average", "max", rng.choice(months)])
    otrasl, name = rng.choice(typical_keys)
    given = {"months": bills, "typical": {"Otrasl": otrasl, "Name": name}, "Basis": basis, "Yearly": yearly}
    model = [dict(b, Days=b.get("Days", month_day)) for b in bills]
    return given, model, basis, yearly


# ---------------------------------------------------------------------------------------------
# Comparison
# ---------------------------------------------------------------------------------------------

# Disagreements already reported to the engine's owner: (table, field, predicate on the case,
# text).  A mismatch that one of them explains is printed as a warning and does not fail the case.
KNOWN_DISAGREEMENTS = []


def same_value(a, b):
    if a is None or b is None:
        return a is None and b is None
    if isinstance(a, str) or isinstance(b, str):
        return a == b
    if isinstance(a, bool) or isinstance(b, bool):
        return a == b
    if a == b:
        return True
    return abs(a - b) <= 1e-12 * max(abs(a), abs(b))


class Case:
    def __init__(self, name, repro=None):
        self.name = name
        self.repro = repro
        self.problems = []
        self.warnings = []

    def check(self, where, field, actual, expected):
        if same_value(actual, expected):
            return
        for table, fld, applies, text in KNOWN_DISAGREEMENTS:
            if table in where and fld == field and applies(self):
                self.warnings.append("%s %s: program %r, independent %r (known: %s)" % (where, field, actual,
                                                                                      expected, text))
                return
        self.problems.append("%s field %s: program %r, independent %r" % (where, field, actual, expected))

    def fail(self, text):
        self.problems.append(text)

    def keys(self, where, row, fields, extra=()):
        got = list(row.keys())
        want = list(fields) + list(extra)
        if got != want:
            self.fail("%s: fields %s, expected %s" % (where, got, want))


def economic_figures(cena, saving, rate=10.0, life=15, maint=1.0, mont=0.0):
    """The lifecycle figures with the default economic parameters, computed independently."""
    def rnd(x):
        return round(x / 0.01) * 0.01
    if cena is None or saving is None:
        return dict(C=None, A=None, NPV=None, IRR=None, DPP=None)
    r = rate / 100
    c = cena * (1 + mont / 100)
    a = saving - cena * maint / 100
    af = life if r == 0 else (1 - (1 + r) ** -life) / r
    out = dict(C=rnd(c), A=rnd(a), NPV=None, IRR=None, DPP=None)
    if cena <= 0:
        return out
    out["NPV"] = rnd(-c + a * af)
    if a > 0:
        x = 1 - c * r / a
        if r == 0:
            out["DPP"] = rnd(c / a)
        elif x > 0:
            out["DPP"] = rnd(-math.log(x) / math.log(1 + r))
        f = lambda i: -c + a * (life if i == 0 else (1 - (1 + i) ** -life) / i)
        lo, hi = -0.99, 100.0
        if f(lo) > 0 and f(hi) <= 0:
            for _ in range(100):
                mid = (lo + hi) / 2
                lo, hi = (mid, hi) if f(mid) > 0 else (lo, mid)
            out["IRR"] = rnd((lo + hi) / 2 * 100)
    return out


def check_economics(case, where, variant):
    got = variant.get("economics") or {}
    want = economic_figures(variant.get("Cena"), variant.get("D$Ws_g"))
    if list(got.keys()) != list(want.keys()):
        case.fail("%s economics: fields %s" % (where, list(got.keys())))
        return
    for k, w in want.items():
        g = got[k]
        if (g is None) != (w is None) or (g is not None and abs(g - w) > 0.0101):
            case.fail("%s economics %s: program %r, independent %r" % (where, k, g, w))


def compare_export(case, got, want, links=True):
    """Compares an export with the independently computed contents."""
    p0 = got["project0.db"]
    case.keys("project0.db", p0, PROJECT0_FIELDS)
    for f in PROJECT0_FIELDS:
        if f in want["project0.db"]:
            case.check("project0.db", f, p0.get(f), want["project0.db"][f])
    kod = p0.get("Kod")

    p1 = got["project1.db"]
    if len(p1) != len(want["project1.db"]):
        case.fail("project1.db: %d rows, expected %d" % (len(p1), len(want["project1.db"])))
    for i, (g, w) in enumerate(zip(p1, want["project1.db"])):
        where = "project1.db row %d" % (i + 1)
        case.keys(where, g, PROJECT1_FIELDS)
        if links:
            case.check(where, "Kod0", g.get("Kod0"), kod)
        for f, v in w.items():
            case.check(where, f, g.get(f), v)

    p2 = got["project2.db"]
    if len(p2) != len(want["project2.db"]):
        case.fail("project2.db: %d rows, expected %d" % (len(p2), len(want["project2.db"])))
    for vi, (g, w) in enumerate(zip(p2, want["project2.db"])):
        vwhere = "project2.db variant %d" % (vi + 1)
        # The fixed part follows the variant's own members, and only when there is one.
        case.keys(vwhere, g, PROJECT2_FIELDS, ("project5.DB", "project3.DB", "economics", "harmonics")
                  + (("transformer",) if "transformer" in w else ())
                  + (("capacitor_voltage",) if "capacitor_voltage" in g else ())
                  + (("Qfix",) if w.get("Qfix") else ()))
        for f, v in w.get("transformer", {}).items():
            case.check(vwhere + " transformer", f, g.get("transformer", {}).get(f), v)
        check_economics(case, vwhere, g)
        if links:
            case.check(vwhere, "Kod0", g.get("Kod0"), kod)
        for f, v in w.items():
            if not f.startswith("project") and f != "transformer":
                case.check(vwhere, f, g.get(f), v)
        g5, w5 = g.get("project5.DB", []), w["project5.DB"]
        if [(m.get("Stup"), m.get("Kol_vo")) for m in g5] != [(m["Stup"], m["Kol_vo"]) for m in w5]:
            case.fail("%s project5.DB: %s, expected the type's groups %s"
                      % (vwhere, [(m.get("Stup"), m.get("Kol_vo")) for m in g5],
                         [(m["Stup"], m["Kol_vo"]) for m in w5]))
        for mi, m in enumerate(g5):
            case.keys("%s project5.DB row %d" % (vwhere, mi + 1), m, MODULE_FIELDS)
            if links:
                case.check("%s project5.DB row %d" % (vwhere, mi + 1), "Kod0", m.get("Kod0"), g.get("Kod"))
        g3, w3 = g.get("project3.DB", []), w["project3.DB"]
        if len(g3) != len(w3):
            case.fail("%s project3.DB: %d rows, expected %d" % (vwhere, len(g3), len(w3)))
        for ri, (gr, wr) in enumerate(zip(g3, w3)):
            where = "%s project3.DB row %d" % (vwhere, ri + 1)
            case.keys(where, gr, PROJECT3_FIELDS, ("project4.DB",))
            if links:
                case.check(where, "Kod0", gr.get("Kod0"), g.get("Kod"))
            for f, v in wr.items():
                if f != "project4.DB":
                    case.check(where, f, gr.get(f), v)
            g4 = gr.get("project4.DB", [])
            pairs = [(m.get("Stup"), m.get("Kol_vo")) for m in g4]
            want_pairs = [(m["Stup"], m["Kol_vo"]) for m in wr["project4.DB"]]
            if len(pairs) != len(want_pairs) or not all(
                    same_value(a[0], b[0]) and a[1] == b[1] for a, b in zip(pairs, want_pairs)):
                case.fail("%s project4.DB: %s, expected %s" % (where, pairs, want_pairs))
            for mi, m in enumerate(g4):
                case.keys("%s project4.DB row %d" % (where, mi + 1), m, MODULE_FIELDS)
                if links:
                    case.check("%s project4.DB row %d" % (where, mi + 1), "Kod0", m.get("Kod0"), gr.get("Kod"))


def strip_keys(node, top=True):
    """The export without what a copy may change: keys, links, name, date and time."""
    if isinstance(node, list):
        return [strip_keys(x, False) for x in node]
    if isinstance(node, dict):
        drop = {"Kod", "Kod0"}
        if top:
            drop |= {"Name", "ProjDate", "ProjTime"}
        return {k: strip_keys(v, k == "project0.db") for k, v in node.items() if k not in drop}
    return node


def diff_trees(case, a, b, path="export"):
    if isinstance(a, dict) and isinstance(b, dict):
        if list(a.keys()) != list(b.keys()):
            case.fail("%s: fields %s, source has %s" % (path, list(a.keys()), list(b.keys())))
            return
        for k in a:
            diff_trees(case, a[k], b[k], "%s.%s" % (path, k))
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            case.fail("%s: %d rows, source has %d" % (path, len(a), len(b)))
            return
        for i, (x, y) in enumerate(zip(a, b)):
            diff_trees(case, x, y, "%s[%d]" % (path, i + 1))
    elif a != b or type(a) != type(b):
        case.fail("%s: %r, source has %r" % (path, a, b))


# ---------------------------------------------------------------------------------------------
# The command-line program
# ---------------------------------------------------------------------------------------------

class Cli:
    def __init__(self, program, data_dir):
        self.program = program
        self.data_dir = data_dir

    def __call__(self, *args, stdin=None):
        proc = subprocess.run([self.program, "--data", self.data_dir] + list(args),
                              input=None if stdin is None else json.dumps(stdin, ensure_ascii=False).encode("utf-8"),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        if proc.returncode != 0:
            raise CliError("%s exited with %d: %s" % (" ".join(args), proc.returncode,
                                                      proc.stderr.decode("utf-8", "replace").strip()))
        return json.loads(proc.stdout.decode("utf-8"))


class CliError(Exception):
    pass


# ---------------------------------------------------------------------------------------------
# Worked examples: first of the independent calculation alone, then through the program
# ---------------------------------------------------------------------------------------------

EXAMPLE_PROJECT = {
    "Name": "Пример расчета", "Tarif_a": 0.715, "Tarif_q": 0.02, "MonthDay": 21, "YearDay": 260,
    "periods": [{"T1": 0, "T2": 8, "P": 100, "Q": 80}, {"T1": 8, "T2": 24, "P": 50, "Q": 30}],
}
EXAMPLE_PERIODS = [
    dict(S=128.06, I=194.57, Cosf=0.781, Tgf=0.8, Wa=800, Wq=640, Ws=1024.5, **{"$Wa": 572, "$Wq": 12.8, "$Ws": 584.8}),
    dict(S=58.31, I=88.59, Cosf=0.857, Tgf=0.6, Wa=800, Wq=480, Ws=932.95, **{"$Wa": 572, "$Wq": 9.6, "$Ws": 581.6}),
]
# The totals add the periods' unrounded values: Ws_m = R((1024,49988 + 932,95230) * 21) = 41106,5, not
# 1957,45 * 21 of the rounded ones; so do Wak (769,802 + 777,305) and the money of the variant.
EXAMPLE_TOTALS = {
    "Wa": 1600, "Wq": 1120, "Ws": 1957.45, "Psr": 66.67, "Qsr": 46.67, "Ssr": 81.56, "$Wa": 1144, "$Wq": 22.4,
    "$Ws": 1166.4, "Cosfe": 0.817, "Tgfe": 0.7, "Wa_m": 33600, "Ws_m": 41106.5, "$Wq_m": 470.4,
    "$Ws_m": 24494.4, "Ws_g": 508937.57, "$Ws_g": 303264, "Qmin": 30, "Qmax": 80,
}
EXAMPLE_COMPENSATED = [
    dict(Qku=50, Q1=30, S=104.4, I=158.62, Cosf=0.958, Tgf=0.3, Wakp=2, Wak=769.8, Wqk=240, Wsk=806.34,
         **{"$Wak": 550.41, "$Wqk": 4.8, "$Wsk": 555.21}),
    dict(Qku=25, Q1=5, S=50.25, I=76.35, Cosf=0.995, Tgf=0.1, Wakp=2, Wak=777.3, Wqk=80, Wsk=781.41,
         **{"$Wak": 555.77, "$Wqk": 1.6, "$Wsk": 557.37}),
]
EXAMPLE_VARIANT = {
    "Cosf_i": 0.974, "Tgf_i": 0.207, "Wakp": 4, "Wak": 1547.11, "Wqk": 320, "Wsk": 1587.76, "DWak": 52.89,
    "DWqk": 800, "DWsk": 369.69, "$Wsk": 1112.58, "D$Wsk": 53.82, "$Ws_m": 23364.21, "D$Ws_m": 1130.19,
    "$Ws_g": 289271.22, "D$Ws_g": 13992.78, "Srok": 0.71,
}
# Module set 2 x 25, 1 x 10, 2 x 5; P = 100, Q = 80: (mode, limits, bounds, Qku, switched list).
EXAMPLE_MODULES = [(25, 2), (10, 1), (5, 2)]
EXAMPLE_SWITCHING = [
    (0, {}, {}, 70, [(25, 2), (10, 1), (5, 2)]),
    (1, {"Cosf_max": 0.95}, {"Cosf_max": 32.87}, 45, [(25, 1), (10, 1), (5, 2)]),
    (2, {"Cosf_min": 0.92}, {"Cosf_min": 42.60}, 50, [(25, 2)]),
    (3, {"Cosf_min": 0.92, "Cosf_max": 0.98}, {"Cosf_min": 42.60, "Cosf_max": 20.31}, 50, [(25, 2)]),
    (4, {"Cosf_tr": 0.97}, {"Cosf_tr": 25.06}, 55, [(25, 2), (5, 1)]),
]


def near(a, b):
    return a is not None and abs(a - b) < 1e-9


# One load sampled three ways: by the hour, by the quarter hour and by the minute, every sample of
# an hour at that hour's powers, the times as a meter file gives them (k times the interval).
SAMPLING_HOURS = [(210.3, 180.7), (205.1, 176.3), (198.6, 171.9), (201.2, 170.4), (215.8, 182.6), (240.4, 201.1),
                  (298.7, 246.5), (352.9, 281.3), (371.6, 296.8), (380.2, 301.4), (377.5, 298.2), (369.1, 292.7),
                  (331.4, 270.3), (362.8, 289.9), (374.3, 297.5), (368.9, 293.6), (359.7, 288.1), (340.6, 276.4),
                  (312.2, 258.9), (290.5, 242.7), (268.3, 226.1), (247.9, 211.5), (228.4, 195.2), (216.7, 186.3)]
SAMPLING_TYPE = {"Name": "Проверка 6 x 50", "Q": 300, "Pp": 0.005, "Unom": 400, "Cena": 90000,
                 "modules": [{"Qstup": 50, "Kol_vo": 6}]}
SAMPLING_STEPS = ((60, "1 ч"), (15, "15 мин"), (1, "1 мин"))
# The values that must not depend on the sampling: the day's, month's and year's energies and
# money without and with compensation, the savings and the payback.
SAMPLING_PROJECT_FIELDS = ["Wa", "Wq", "Ws", "$Wa", "$Wq", "$Ws", "Wa_m", "$Ws_m", "Wa_g", "Wq_g", "Ws_g", "$Wa_g",
                           "$Wq_g", "$Ws_g"]
SAMPLING_VARIANT_FIELDS = ["Wakp", "Wak", "Wqk", "Wsk", "$Wak", "$Wqk", "$Wsk", "D$Wsk", "$Ws_m", "Wp_g", "$Ws_g",
                           "DWp_g", "D$Ws_g", "Srok"]


def sampling_project(minutes, kod_type):
    per_hour = 60 // minutes
    step = minutes / 60
    periods = []
    for k in range(24 * per_hour):
        P, Q = SAMPLING_HOURS[k // per_hour]
        periods.append({"T1": k * step, "T2": (k + 1) * step, "P": P, "Q": Q})
    return {"Name": "Выборка %d мин" % minutes, "Tarif_a": 4.3215, "Tarif_q": 0.0487, "MonthDay": 22,
            "YearDay": 264, "periods": periods,
            "variants": [{"KodKU1": kod_type, "Kp": 0.08, "Rejim": CAPTIONS[2], "Cosf_min": 0.97}]}


def sampling_problems(exports):
    """Where the samplings of one load disagree by more than 0,1 % (and a step of rounding)."""
    problems = []
    base_name, base = exports[0]
    for name, got in exports[1:]:
        for table, fields in (("project0.db", SAMPLING_PROJECT_FIELDS), ("project2.db", SAMPLING_VARIANT_FIELDS)):
            a = base[table] if table == "project0.db" else base[table][0]
            b = got[table] if table == "project0.db" else got[table][0]
            for f in fields:
                x, y = a.get(f), b.get(f)
                if x is None or y is None or abs(x - y) > 0.001 * max(abs(x), abs(y)) + 0.01:
                    problems.append("%s %s: %s %r, %s %r" % (table, f, base_name, x, name, y))
    return problems


def self_test_cases():
    cases = []
    c = Case("own calculation: load periods and project totals of the worked example")
    ex = EXAMPLE_PROJECT
    rows = [period_values(p, ex["Tarif_a"], ex["Tarif_q"]) for p in ex["periods"]]
    for i, (r, w) in enumerate(zip(rows, EXAMPLE_PERIODS)):
        for f, v in w.items():
            if not near(r[f], v):
                c.fail("period %d %s: %r, worked example %r" % (i + 1, f, r[f], v))
    proj = project_totals(ex["periods"], [period_exact(p, ex["Tarif_a"], ex["Tarif_q"]) for p in ex["periods"]],
                          ex["MonthDay"], ex["YearDay"])
    for f, v in EXAMPLE_TOTALS.items():
        if not near(proj[f], v):
            c.fail("project %s: %r, worked example %r" % (f, proj[f], v))
    cases.append(c)

    c = Case("own calculation: compensated periods and variant totals of the worked example")
    comp_rows, totals = variant_values(ex["periods"], [50.0, 25.0], 0.005, 0.12, 10000.0, proj, ex["Tarif_a"],
                                       ex["Tarif_q"], ex["MonthDay"], ex["YearDay"])
    for i, (r, w) in enumerate(zip(comp_rows, EXAMPLE_COMPENSATED)):
        for f, v in w.items():
            if f != "Qku" and not near(r[f], v):
                c.fail("period %d %s: %r, worked example %r" % (i + 1, f, r[f], v))
    for f, v in EXAMPLE_VARIANT.items():
        if not near(totals[f], v):
            c.fail("variant %s: %r, worked example %r" % (f, totals[f], v))
    cases.append(c)

    c = Case("own calculation: module switching of the worked example")
    modules = build_module_list(EXAMPLE_MODULES)
    if modules != [25, 25, 10, 5, 5]:
        c.fail("module list %r" % modules)
    for mode, limits, allowed, qku, pairs in EXAMPLE_SWITCHING:
        for k, v in allowed.items():
            if not near(q_allowed(100.0, limits[k]), v):
                c.fail("mode %d: Qc(%s) %r, worked example %r" % (mode, k, q_allowed(100.0, limits[k]), v))
        got, sw = select_modules(mode, modules, 100.0, 80.0, limits.get("Cosf_min"), limits.get("Cosf_max"),
                                 limits.get("Cosf_tr"))
        if got != qku or [tuple(p) for p in sw] != pairs:
            c.fail("mode %d: Qku %r %r, worked example %r %r" % (mode, got, sw, qku, pairs))
    # Rounding halves to even on the quotient, as defined.
    # 2.675 / 0.01 is exactly 267.5 while 2.675 * 100 is not, and 1.005 / 0.01 falls just below the half.
    for x, d, r in ((0.125, 2, 0.12), (0.375, 2, 0.38), (0.045, 2, 0.04), (2.675, 2, 2.68), (1.005, 2, 1.0),
                    (0.285, 2, 0.28), (0.0125, 3, 0.012), (0.0015, 3, 0.002), (0.0005, 3, 0.0)):
        if not near(R(x, d), r):
            c.fail("R(%r, %d) = %r, expected %r" % (x, d, R(x, d), r))
    # Edge cases of the switching rules.
    if select_modules(0, [], 100.0, 80.0) != (0.0, []):
        c.fail("empty module set switches something on")
    if select_modules(2, [25, 10], 100.0, 80.0, cosf_min=0.5)[0] != 0.0:
        c.fail("mode 2 with a negative need switches something on")
    if select_modules(4, [10, 10, 10, 10], 0.0, 35.0, cosf_tr=0.9) != (30.0, [[10, 3]]):
        c.fail("mode 4 with P = 0 does not aim at Q: %r" % (select_modules(4, [10, 10, 10, 10], 0.0, 35.0,
                                                                             cosf_tr=0.9),))
    if build_module_list([(10, 2), (5, 0), (10, 3), (20, -1)]) != [10, 10, 10, 10, 10]:
        c.fail("groups of equal power or of a count below 1 are not listed right")
    # A fixed part of 10 kVAr is the two 5s; full compensation then adds 25, 25 and 10 against 70.
    if select_modules(0, modules, 100.0, 80.0, qfix=10.0) != (70.0, [[5, 2], [25, 2], [10, 1]]):
        c.fail("fixed part: %r" % (select_modules(0, modules, 100.0, 80.0, qfix=10.0),))
    if select_modules(0, modules, 100.0, 8.0, qfix=20.0) != (20.0, [[5, 2], [10, 1]]):
        c.fail("fixed part above the load: %r" % (select_modules(0, modules, 100.0, 8.0, qfix=20.0),))
    cases.append(c)

    c = Case("own calculation: the same load by the hour, the quarter hour and the minute")
    types = {1: dict(SAMPLING_TYPE, KodKU0=1)}
    table = [(name, expected_project(sampling_project(minutes, 1), types)) for minutes, name in SAMPLING_STEPS]
    for p in sampling_problems(table):
        c.fail(p)
    # The losses in the modules are what makes rounding each minute visible: each minute's few
    # hundredths of a kWh rounded before the sum would move the day's total well beyond 0,1 %.
    minute = table[2][1]["project2.db"][0]
    rounded_terms = sum(r["Wakp"] for r in minute["project3.DB"])
    if abs(rounded_terms - minute["Wakp"]) <= 0.001 * minute["Wakp"] + 0.01:
        c.fail("the minute's rounded losses add up to %r, the exact sum is %r: the case shows nothing"
               % (rounded_terms, minute["Wakp"]))
    cases.append(c)

    c = Case("own calculation: a day's bill worked out by hand")
    # Night 0-7 and 23-24 at 0,5 (one zone, the project's reactive price 0,2), day 7-23 at 1,2 with
    # 0,4; allowance 0,3.  Night: 60+20+10 kWh, 24+10+6 kVArh, billed 40-27 = 13.  Day: 220+50 kWh,
    # 110+30 kVArh, billed 140-81 = 59.  369 + 2,6 + 23,6.
    rules = {"zones": [{"T1": 0, "T2": 7, "Tarif_a": 0.5}, {"T1": 7, "T2": 23, "Tarif_a": 1.2, "Tarif_q": 0.4},
                       {"T1": 23, "T2": 24, "Tarif_a": 0.5}], "Tg_limit": 0.3}
    pay_a, pay_q, total, shares = day_bill([(0, 6, 60, 4), (6, 18, 240, 10), (18, 24, 60, 6)], rules, 1.0, 0.2)
    if not (near(pay_a, 369) and near(pay_q, 26.2) and near(total, 395.2)):
        c.fail("day bill %r %r, by hand 369 26,2" % (pay_a, pay_q))
    if not near(shares[1][0], 274) or not near(shares[0][1], 1.56):
        c.fail("period shares %r" % (shares,))
    # Allowance hours 7-23 cut the first period; 60 kVArh fed back at 0,3.
    pay_a, pay_q, _, _ = day_bill([(0, 10, 100, 6), (10, 24, 280, 2)], {"Tg_limit": 0.1, "Tg_hours": [7, 23]}, 1.0,
                                  1.0)
    if not (near(pay_a, 380) and near(pay_q, 15)):
        c.fail("allowance hours: %r %r, by hand 380 15" % (pay_a, pay_q))
    pay_a, pay_q, _, _ = day_bill([(0, 12, 120, -5), (12, 24, 120, 10)], {"Tarif_q_lead": 0.3}, 1.0, 0.5)
    if not (near(pay_a, 240) and near(pay_q, 78)):
        c.fail("leading energy: %r %r, by hand 240 78" % (pay_a, pay_q))
    cases.append(c)
    return cases


def worked_example_cases(cli):
    """The worked examples through the program, against the numbers they give."""
    cases = []
    catalogue = [{"Company": "Проверка примеров", "types": [
        {"Name": "Пример 2 x 25", "Q": 50, "Pp": 0.005, "Unom": 400, "Cena": 10000,
         "modules": [{"Qstup": 25, "Kol_vo": 2}]},
        {"Name": "Пример 2x25+10+2x5", "Q": 70, "Pp": 0.004, "Unom": 400, "Cena": None,
         "modules": [{"Qstup": 25, "Kol_vo": 2}, {"Qstup": 10, "Kol_vo": 1}, {"Qstup": 5, "Kol_vo": 2}]},
    ]}]
    catalogue[0]["types"].append(SAMPLING_TYPE)
    added = cli("catalogue-import", "-", stdin=catalogue)
    kod_pair, kod_set, kod_sampling = added[0]["KodKU1"], added[1]["KodKU1"], added[2]["KodKU1"]
    types = {a["KodKU1"]: dict(t, KodKU0=a["KodKU0"]) for t, a in zip(catalogue[0]["types"], added)}

    c = Case("program: worked example without and with compensation")
    try:
        inp = dict(EXAMPLE_PROJECT, variants=[{"KodKU1": kod_pair, "Kp": 0.12, "Rejim": CAPTIONS[0]}])
        kod = cli("import", "-", stdin=inp)["Kod"]
        got = cli("export", str(kod))
        for i, (g, w) in enumerate(zip(got["project1.db"], EXAMPLE_PERIODS)):
            for f, v in w.items():
                if not near(g[f], v):
                    c.fail("project1.db row %d %s: program %r, worked example %r" % (i + 1, f, g[f], v))
        for f, v in EXAMPLE_TOTALS.items():
            if not near(got["project0.db"][f], v):
                c.fail("project0.db %s: program %r, worked example %r" % (f, got["project0.db"][f], v))
        var = got["project2.db"][0] if got["project2.db"] else None
        if var is None:
            c.fail("no variant")
        else:
            for i, (g, w) in enumerate(zip(var["project3.DB"], EXAMPLE_COMPENSATED)):
                for f, v in w.items():
                    if not near(g[f], v):
                        c.fail("project3.DB row %d %s: program %r, worked example %r" % (i + 1, f, g[f], v))
            for f, v in EXAMPLE_VARIANT.items():
                if not near(var[f], v):
                    c.fail("project2.db %s: program %r, worked example %r" % (f, var[f], v))
        compare_export(c, got, expected_project(inp, types))
    except CliError as e:
        c.fail(str(e))
    cases.append(c)

    c = Case("program: worked example of the five selection modes")
    try:
        variants = []
        for mode, limits, _, _, _ in EXAMPLE_SWITCHING:
            variants.append(dict(KodKU1=kod_set, Kp=0.12, Rejim=CAPTIONS[mode], **limits))
        inp = {"Name": "Пример подбора", "Tarif_a": 0.715, "Tarif_q": 0.02, "MonthDay": 21, "YearDay": 260,
               "periods": [{"T1": 0, "T2": 24, "P": 100, "Q": 80}], "variants": variants}
        kod = cli("import", "-", stdin=inp)["Kod"]
        got = cli("export", str(kod))
        for (mode, _, _, qku, pairs), var in zip(EXAMPLE_SWITCHING, got["project2.db"]):
            row = var["project3.DB"][0]
            have = [(m["Stup"], m["Kol_vo"]) for m in row["project4.DB"]]
            if row["Qku"] != qku or have != pairs:
                c.fail("mode %d: program Qku %r %r, worked example %r %r" % (mode, row["Qku"], have, qku, pairs))
            if var["Cena"] != 0:
                c.fail("mode %d: a type without a price gives Cena %r, not 0" % (mode, var["Cena"]))
        if len(got["project2.db"]) != len(EXAMPLE_SWITCHING):
            c.fail("%d variants" % len(got["project2.db"]))
        compare_export(c, got, expected_project(inp, types))
    except CliError as e:
        c.fail(str(e))
    cases.append(c)

    c = Case("program: the same load by the hour, the quarter hour and the minute")
    try:
        exports = []
        for minutes, name in SAMPLING_STEPS:
            inp = sampling_project(minutes, kod_sampling)
            got = cli("export", str(cli("import", "-", stdin=inp)["Kod"]))
            compare_export(c, got, expected_project(inp, types))
            exports.append((name, got))
        for p in sampling_problems(exports):
            c.fail(p)
    except CliError as e:
        c.fail(str(e))
    cases.append(c)
    return cases


def transformer_cases(cli):
    """The hand-worked cases of a rated step and of the transformer, alone and through the program."""
    cases = []
    c = Case("own calculation: a rated step and the transformer worked by hand")
    if R(delivered_power(80, 400, 525, 7), 2) != 49.94 or round(400 / 0.93) != 430:
        c.fail("80 kvar at 525 V behind 7 %% on 400 V: %r" % delivered_power(80, 400, 525, 7))
    # 1 000 kVA, Pk 10,5 kW, 750 kW from cos 0,75 to 0,95: 3,96 kW less, 210,5 kVA released.
    supply = {"Str": 1000, "Uk": 6, "Pk": 10.5, "P0": 0, "I0": 2.5}
    q0, q1 = 750 * math.tan(math.acos(0.75)), 750 * math.tan(math.acos(0.95))
    fig = transformer_figures([{"T1": 0, "T2": 1, "P": 750, "Q": q0}], [q0 - q1], 0, supply, 1, 1)
    if not (near(R(fig["dW_day"], 2), 3.96) and near(round(fig["Released_kVA"], 1), 210.5)):
        c.fail("the 1 000 kVA transformer: %r" % fig)
    if not near(transformer_q(dict(supply, Str=500), 0), 12.5):
        c.fail("500 kVA at I0 2,5 %%: %r kvar at no load" % transformer_q(dict(supply, Str=500), 0))
    cases.append(c)

    catalogue = [{"Company": "Проверка трансформатора", "types": [
        {"Name": "КУФ 2 x 80 при 525 В", "Q": 160, "Pp": 0.004, "Unom": 400, "Cena": 30000, "Detuning": 7,
         "Ucn": 525, "Q_basis": "rated", "modules": [{"Qstup": 80, "Kol_vo": 2}, {"Qstup": 40, "Kol_vo": 1}]},
        {"Name": "КУ 9 x 50", "Q": 450, "Pp": 0.005, "Unom": 400, "Cena": 10000,
         "modules": [{"Qstup": 50, "Kol_vo": 9}]},
    ]}]
    added = cli("catalogue-import", "-", stdin=catalogue)
    types = {a["KodKU1"]: dict(t, KodKU0=a["KodKU0"]) for t, a in zip(catalogue[0]["types"], added)}
    graph = [{"T1": 0, "T2": 7, "P": 300, "Q": 250}, {"T1": 7, "T2": 19, "P": 750, "Q": 661.44},
             {"T1": 19, "T2": 24, "P": 420, "Q": 390}]
    for metering in ("lv", "hv"):
        c = Case("program: transformer losses metered on the %s side" % metering)
        try:
            inp = {"Name": "Трансформатор " + metering, "Tarif_a": 2.1, "Tarif_q": 0.4, "MonthDay": 22,
                   "YearDay": 250, "periods": graph,
                   "supply": {"Str": 1000, "Uk": 6, "P0": 1.6, "Pk": 10.5, "I0": 2, "Metering": metering},
                   "variants": [{"KodKU1": a["KodKU1"], "Kp": 0.1, "Rejim": CAPTIONS[m]}
                                for a in added for m in (0, 4)]}
            for v in inp["variants"]:
                if v["Rejim"] == CAPTIONS[4]:
                    v["Cosf_tr"] = 0.95
            kod = cli("import", "-", stdin=inp)["Kod"]
            compare_export(c, cli("export", str(kod)), expected_project(inp, types))
        except CliError as e:
            c.fail(str(e))
        cases.append(c)
    return cases


# ---------------------------------------------------------------------------------------------
# Random cases
# ---------------------------------------------------------------------------------------------

POWERS = [2.5, 5, 5, 7.5, 10, 10, 12.5, 15, 20, 20, 25, 25, 30, 40, 50, 50, 3.3, 6.3]


def decimal(rng, low, high, places):
    """A number with at most `places` decimals in [low, high], as the nearest double."""
    scale = 10 ** places
    return rng.randint(int(round(low * scale)), int(round(high * scale))) / scale


def random_catalogue(rng, run):
    companies = []
    for ci in range(rng.randint(1, 3)):
        types = []
        for ti in range(rng.randint(2, 5)):
            total = rng.randint(1, 12)
            groups = []
            while total > 0:
                n = rng.randint(1, total)
                groups.append({"Qstup": float(rng.choice(POWERS)), "Kol_vo": n})
                total -= n
            if rng.random() < 0.15:  # a group of a single module somewhere among the others (none is empty)
                groups.insert(rng.randrange(len(groups) + 1), {"Qstup": float(rng.choice(POWERS)), "Kol_vo": 1})
            name = "УКМ-%d.%d.%d" % (run, ci + 1, ti + 1)
            if rng.random() < 0.2:
                name = "Установка конденсаторная регулируемая %d-%d-%d" % (run, ci, ti)  # longer than 30
            rated = 0.0
            for g in groups:
                rated += g["Qstup"] * g["Kol_vo"]
            types.append({
                "Name": name, "Q": float("%.2f" % rated), "Pp": decimal(rng, 0.0025, 0.006, 4), "Unom": 400,
                "Cena": None if rng.random() < 0.25 else decimal(rng, 500, 80000, rng.choice((0, 2))),
                "modules": groups,
            })
        companies.append({"Company": "Компания %d-%d" % (run, ci + 1), "types": types})
    if rng.random() < 0.3:  # a type of one module only (a group holds at least one: the import refuses none)
        companies[0]["types"].append({"Name": "Один модуль %d" % run, "Q": 10.0, "Pp": 0.004, "Unom": 400,
                                      "Cena": 1000, "modules": [{"Qstup": 10.0, "Kol_vo": 1}]})
    return companies


def random_graph(rng, catalogue_types):
    """Consecutive periods on half-hour boundaries, with zeros now and then."""
    n = rng.choice([1, 1, 2, 2, 3, 4, 5, 6, 8, 12, 24, rng.randint(1, 48), rng.randint(1, 48), 48])
    start = 0 if rng.random() < 0.5 else rng.randint(0, 48 - n)
    room = 48 - start
    length = room if rng.random() < 0.5 else rng.randint(n, room)
    cuts = sorted(rng.sample(range(1, length), n - 1)) if n > 1 else []
    bounds = [start] + [start + c for c in cuts] + [start + length]
    scale = rng.choice([5, 30, 100, 300, 800])
    all_zero = rng.random() < 0.02
    periods = []
    for a, b in zip(bounds, bounds[1:]):
        P = decimal(rng, 0, scale, rng.choice((0, 1, 2)))
        Q = decimal(rng, 0, scale * 1.2, rng.choice((0, 1, 2)))
        if rng.random() < 0.15 and catalogue_types:  # exactly what some modules add up to
            t = rng.choice(catalogue_types)
            modules = build_module_list([(g["Qstup"], g["Kol_vo"]) for g in t["modules"]])
            if modules:
                # written with two decimals, as the program reads a number it is given
                Q = float("%.2f" % sum(rng.sample(modules, rng.randint(1, len(modules)))))
        u = rng.random()
        if u < 0.07:
            P = 0.0
        elif u < 0.12:
            P = Q = 0.0
        elif u < 0.15:
            Q = 0.0
        if all_zero:
            P = Q = 0.0
        periods.append({"T1": a / 2, "T2": b / 2, "P": P, "Q": Q})
    return periods


def random_project(rng, run, index, types):
    kods = list(types.keys())
    inp = {
        "Name": "Проверка %d-%d" % (run, index),
        "Tarif_a": decimal(rng, 0.5, 2, rng.choice((1, 2, 3))),
        "Tarif_q": decimal(rng, 0.01, 0.1, rng.choice((2, 3))),
        "MonthDay": rng.randint(18, 23),
        "YearDay": rng.randint(240, 300),
        "periods": random_graph(rng, list(types.values())),
    }
    if rng.random() < 0.5:
        inp["ProjOwner"] = "Заказчик %d" % rng.randint(1, 99)
    if rng.random() < 0.3:
        inp["ProjMemo"] = "Примечание к проекту %d" % index
    variants = []
    numbers = set()
    for i in range(rng.choice([0, 1, 1, 2, 2, 3, 4])):
        mode = rng.randrange(5)
        v = {"KodKU1": rng.choice(kods), "Rejim": CAPTIONS[mode],
             "Kp": decimal(rng, 0.08, 0.16, rng.choice((2, 3)))}
        sums = fixed_part_sums(build_module_list([(g["Qstup"], g["Kol_vo"]) for g in types[v["KodKU1"]]["modules"]]))
        if sums and rng.random() < 0.25:
            v["Qfix"] = rng.choice(sums[:3])
        limits = {k: decimal(rng, 0.8, 1, 2) for k in ("Cosf_min", "Cosf_max", "Cosf_tr")}
        if limits["Cosf_min"] > limits["Cosf_max"]:
            limits["Cosf_min"], limits["Cosf_max"] = limits["Cosf_max"], limits["Cosf_min"]
        for k, value in limits.items():
            if k in MODE_LIMITS[mode] or rng.random() < 0.5:  # unused limits must come out null
                v[k] = value
        if rng.random() < 0.3:  # a number of its own, far from the ones the program proposes
            number = rng.randint(10, 99)
            while number in numbers:
                number += 1
            v["VarNum"] = number
        elif rng.random() < 0.3 and i + 1 not in numbers:
            number = i + 1
            v["VarNum"] = number
        else:  # the program numbers it: one above the largest number so far
            number = max(numbers, default=0) + 1
        numbers.add(number)
        variants.append(v)
    if variants:
        inp["variants"] = variants
    if rng.random() < 0.4:
        billing = random_billing(rng)
        if billing:
            inp["billing"] = billing
    return inp


def random_billing(rng):
    """Rules of a tariff: some of zones, an allowance, its hours and a price of fed-back energy."""
    billing = {}
    layout = rng.choice((None, (0, 7, 23, 24), (0, 8, 20, 24), (0, 12, 24), (0, 6.5, 24)))
    if layout:
        night = decimal(rng, 0.3, 1, 2)
        zones = []
        for i in range(len(layout) - 1):
            wraps = i == len(layout) - 2 and len(layout) == 4 and layout[1] == 7
            z = {"T1": layout[i], "T2": layout[i + 1], "Tarif_a": night if wraps or i == 0
                 else decimal(rng, 1, 2.5, 2)}
            if rng.random() < 0.3 and not wraps:
                z["Tarif_q"] = decimal(rng, 0.01, 0.2, 2)
            zones.append(z)
        billing["zones"] = zones
    if rng.random() < 0.6:
        billing["Tg_limit"] = decimal(rng, 0, 1, 2)
    if rng.random() < 0.4:
        billing["Tg_hours"] = rng.choice(([7, 23], [6, 22.5], [0, 24]))
    if rng.random() < 0.4:
        billing["Tarif_q_lead"] = decimal(rng, 0.01, 0.2, 2)
    return billing


def fixed_part_sums(modules):
    """The sums of the smallest modules, from the smallest alone up to all but the largest."""
    sums, total = [], 0.0
    for m in reversed(modules[1:]):
        total += m
        sums.append(float("%.10g" % total))  # as a user types it; the program allows for binary error
    return sums


def check_plain_numbers(node):
    """Every generated number must read back the same from 15 significant digits, so that the
    program, which takes numbers as text, works on exactly the doubles computed with here."""
    if isinstance(node, dict):
        for v in node.values():
            check_plain_numbers(v)
    elif isinstance(node, list):
        for v in node:
            check_plain_numbers(v)
    elif isinstance(node, float) and float("%.15g" % node) != node:
        raise ValueError("generated number %r has more than 15 significant digits" % node)


def repro_text(inp, types):
    used = {v["KodKU1"]: types[v["KodKU1"]] for v in inp.get("variants", [])}
    catalogue = [{"Company": "Воспроизведение", "types": [{k: t[k] for k in ("Name", "Q", "Pp", "Unom", "Cena",
                                                                                "modules")} for t in used.values()]}]
    return ("catalogue (catalogue-import): %s\nproject (import; KodKU1 %s are the types above in order): %s"
            % (json.dumps(catalogue, ensure_ascii=False), list(used.keys()), json.dumps(inp, ensure_ascii=False)))


def run_random(cli, rng, run, projects):
    cases = []
    catalogue = random_catalogue(rng, run)
    check_plain_numbers(catalogue)
    added = cli("catalogue-import", "-", stdin=catalogue)
    flat = [t for comp in catalogue for t in comp["types"]]
    if len(added) != len(flat):
        c = Case("run %d: catalogue import" % run)
        c.fail("catalogue-import added %d types, expected %d" % (len(added), len(flat)))
        return [c]
    types = {}
    for t, a in zip(flat, added):
        types[a["KodKU1"]] = dict(t, KodKU0=a["KodKU0"])
    for i in range(projects):
        inp = random_project(rng, run, i + 1, types)
        check_plain_numbers(inp)
        c = Case("run %d project %d" % (run, i + 1), repro_text(inp, types))
        cases.append(c)
        try:
            want = expected_project(inp, types)
            kod = cli("import", "-", stdin=inp)["Kod"]
            got = cli("export", str(kod))
            if got["project0.db"].get("Kod") != kod:
                c.fail("export %d returned project %r" % (kod, got["project0.db"].get("Kod")))
            compare_export(c, got, want)
            if got.get("billing") != inp.get("billing"):
                c.fail("export billing %r, imported %r" % (got.get("billing"), inp.get("billing")))
            for i, (gv, iv) in enumerate(zip(got.get("project2.db", []), inp.get("variants", []))):
                c.check("export variant %d" % (i + 1), "Qfix", gv.get("Qfix"), iv.get("Qfix"))
        except CliError as e:
            c.fail(str(e))
            continue
        if i % 2 == 0 or inp.get("variants"):
            r = Case("run %d project %d: recalc" % (run, i + 1), c.repro)
            cases.append(r)
            try:
                cli("recalc", str(kod))
                again = cli("export", str(kod))
                diff_trees(r, again, got)
            except CliError as e:
                r.fail(str(e))
        if i % 4 == 1:
            b = Case("run %d project %d: bills" % (run, i + 1), c.repro)
            cases.append(b)
            try:
                graphs = typical_graphs(cli.data_dir)
                usable = [k for k, g in graphs.items() if daily_share(g, "P") > 0 and daily_share(g, "Q") > 0]
                given, model, basis, yearly = random_bills(rng, sorted(usable), inp["MonthDay"])
                b.repro += "\nbills %s" % json.dumps(given, ensure_ascii=False)
                want_bills = expected_with_bills(inp, types, model, graphs[tuple(given["typical"].values())],
                                                 basis, yearly)
                out = cli("bills", str(kod), stdin=given)
                with_bills = cli("export", str(kod))
                compare_export(b, with_bills, want_bills)
                b.check("bills", "Yearly", with_bills["bills"]["Yearly"], yearly)
                months = out["months"]
                if yearly:
                    total = 0.0
                    for m in months:
                        total += m["$Ws_m"]
                    b.check("bills output", "$Ws_g", out["year"]["$Ws_g"], R(total, 2))
                cli("recalc", str(kod))
                diff_trees(b, cli("export", str(kod)), with_bills, "recalc after bills")
                copy = cli("export", str(cli("copy", str(kod))["Kod"]))
                with_bills["project0.db"]["Name"] = copy["project0.db"]["Name"]
                diff_trees(b, strip_keys(copy), strip_keys(with_bills), "copy with bills")
            except CliError as e:
                b.fail(str(e))
            continue
        if i % 3 == 0:
            k = Case("run %d project %d: copy" % (run, i + 1), c.repro)
            cases.append(k)
            try:
                named = i % 2 == 0
                name = "Копия %d-%d" % (run, i + 1)
                args = ["copy", str(kod)] + (["--name", name] if named else [])
                new_kod = cli(*args)["Kod"]
                copy = cli("export", str(new_kod))
                if new_kod == kod or copy["project0.db"].get("Kod") != new_kod:
                    k.fail("copy has Kod %r (source %r)" % (copy["project0.db"].get("Kod"), kod))
                expected_name = name if named else inp["Name"] + "_1"
                k.check("copy project0.db", "Name", copy["project0.db"].get("Name"), expected_name)
                diff_trees(k, strip_keys(copy), strip_keys(got))
                # The links of the copy point at the copy's own records, and the values still agree
                # with the independent calculation.
                want_copy = dict(want, **{"project0.db": dict(want["project0.db"], Name=expected_name)})
                compare_export(k, copy, want_copy)
                source = cli("export", str(kod))
                diff_trees(k, source, got, "source after copy")
            except CliError as e:
                k.fail(str(e))
    return cases


# ---------------------------------------------------------------------------------------------

def main():
    if len(sys.argv) != 2:
        print("usage: crosscheck_engine.py PATH-TO-korvan-vkp-cli", file=sys.stderr)
        return 2
    program = sys.argv[1]
    seed = int(os.environ.get("KORVAN_XCHECK_SEED", "20240611"))
    runs = int(os.environ.get("KORVAN_XCHECK_RUNS", "4"))
    projects = int(os.environ.get("KORVAN_XCHECK_PROJECTS", "55"))
    print("seed %d (set KORVAN_XCHECK_SEED to change it), %d runs of %d random projects" % (seed, runs, projects))
    rng = random.Random(seed)

    cases = self_test_cases()
    with tempfile.TemporaryDirectory(prefix="korvan-xcheck-") as tmp:
        cli = Cli(program, os.path.join(tmp, "examples"))
        try:
            cases += worked_example_cases(cli)
            cases += transformer_cases(cli)
        except CliError as e:
            c = Case("program: worked examples")
            c.fail(str(e))
            cases.append(c)
        for run in range(1, runs + 1):
            cli = Cli(program, os.path.join(tmp, "run%d" % run))
            try:
                cases += run_random(cli, rng, run, projects)
            except CliError as e:
                c = Case("run %d" % run)
                c.fail(str(e))
                cases.append(c)

    failed = [c for c in cases if c.problems]
    warned = [c for c in cases if c.warnings]
    random_projects = sum(1 for c in cases if c.name.startswith("run ") and c.name.count(":") == 0)
    for c in warned:
        print("WARNING %s: %d known disagreement(s)" % (c.name, len(c.warnings)))
        for w in c.warnings[:5]:
            print("    " + w)
    shown = 0
    for c in failed:
        print("FAIL %s: %d mismatch(es)" % (c.name, len(c.problems)))
        for p in c.problems[:15]:
            print("    " + p)
        if len(c.problems) > 15:
            print("    ... %d more" % (len(c.problems) - 15))
        if c.repro and shown < 3:
            shown += 1
            print("    reproduce with:\n" + "\n".join("      " + line for line in c.repro.splitlines()))
    print("%d random projects checked (seed %d)" % (random_projects, seed))
    print("%d passed, %d failed" % (len(cases) - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
