"""The push service's published create-notification models
(tests/data/published/onesignal_notification.json) held against what the game posts.

  check(version, body, headers, rest_key) -> (status, reply or None, record)
      status 400 with {"errors": [...]} for a body the model does not allow, 403 for a missing
      or wrong key where the targeting needs one; otherwise None, and record["deliver_at"] is
      when the service would deliver (seconds since 1970), reading send_after as it does.
"""
import calendar
import json
import os
import re

MODEL_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "published",
                          "onesignal_notification.json")
with open(MODEL_FILE) as f:
    PUBLISHED = json.load(f)

MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August",
          "September", "October", "November", "December"]
LONG = re.compile(r"^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), (%s) "
                  r"(\d{1,2}), (\d{4}) (\d{1,2}):(\d{2}):(\d{2}) (AM|PM)" % "|".join(MONTHS))
NUMERIC = re.compile(r"^(\d{4})-(\d{2})-(\d{2})[ T](\d{2}):(\d{2}):(\d{2})")
ZONE = re.compile(r"^(?:Z|(?: (?:UTC|GMT))?(?:([+-])(\d{2}):?(\d{2}))?)$")


def send_after_time(text):
    """(seconds since 1970, the zone was given) as the service reads it, or None."""
    m = LONG.match(text)
    if m:
        hour = int(m.group(5)) % 12 + (12 if m.group(8) == "PM" else 0)
        parts = (int(m.group(4)), MONTHS.index(m.group(2)) + 1, int(m.group(3)), hour,
                 int(m.group(6)), int(m.group(7)))
    else:
        m = NUMERIC.match(text)
        if not m:
            return None
        parts = tuple(int(g) for g in m.groups())
    rest = text[m.end():]
    wall = calendar.timegm(parts + (0, 0, 0))
    if rest == "":
        return wall - PUBLISHED["send_after_default_offset_hours"] * 3600, False
    z = ZONE.match(rest)
    if not z:
        return None
    offset = 0
    if z.group(1):
        offset = (int(z.group(2)) * 3600 + int(z.group(3)) * 60) * (1 if z.group(1) == "+" else -1)
    return wall - offset, True


def type_problems(kind, value, name):
    if kind == "string":
        return [] if isinstance(value, str) else ["%s is not a string" % name]
    if kind == "object":
        return [] if isinstance(value, dict) else ["%s is not an object" % name]
    if kind == "array of string":
        ok = isinstance(value, list) and all(isinstance(v, str) for v in value)
        return [] if ok else ["%s is not an array of strings" % name]
    if kind == "StringMap":
        if not isinstance(value, dict) or not all(isinstance(v, str) for v in value.values()):
            return ["%s is not a map of language codes to texts" % name]
        return [] if "en" in value else ["%s has no \"en\" text" % name]
    if kind == "date-time":
        if not isinstance(value, str) or send_after_time(value) is None:
            return ["%s is not a date-time" % name]
        return []
    return ["%s has a type this check does not know" % name]


def check(version, body, headers, rest_key):
    model = PUBLISHED["models"][version]
    record = {"version": version, "problems": []}
    problems = record["problems"]
    if headers.get("Content-Type", "").split(";")[0].strip() != "application/json":
        problems.append("the Content-Type is not application/json")
    if not isinstance(body, dict):
        problems.append("the body is not a JSON object")
        return 400, {"errors": problems}, record
    for name in body:
        if name not in model["members"]:
            problems.append("%s is not a member of the %s model" % (name, version))
    for name in model["required"]:
        if name not in body:
            problems.append("%s is required" % name)
    for name, value in body.items():
        if name in model["members"] and value is not None:
            problems += type_problems(model["members"][name], value, name)
    targets = [n for n in body if n.startswith("include") or n.endswith("_segments")]
    if not targets:
        problems.append("no targeting member names a recipient")
    if problems:
        return 400, {"errors": problems}, record
    if any(t not in model["keyless_targeting"] for t in targets):
        if headers.get("Authorization", "") != "Bearer " + rest_key:
            record["problems"].append("the targeting needs the REST key (Authorization: Bearer)")
            return 403, {"errors": ["Access denied.  Please include an 'Authorization: ...' "
                                    "header with a valid API key"]}, record
    if "send_after" in body:
        record["deliver_at"], record["zone"] = send_after_time(body["send_after"])
    return None, None, record


def reply(name):
    return PUBLISHED["replies"][name]
