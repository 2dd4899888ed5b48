"""The cloud service's published Client API models (tests/data/published/playfab_client.json)
held against the requests the game sends and used to shape the replies it is given.

  request_problems(api, body, headers) -> ["member: what is wrong", ...]
  shape(data, modes) -> the reply's data with the changes the modes ask for:
      drop-NAME   the member NAME removed wherever it is (an optional member missing)
      extra       a member no model names added to every object (it must be ignored)
"""
import json
import os
import re

MODEL_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "published",
                          "playfab_client.json")
with open(MODEL_FILE) as f:
    PUBLISHED = json.load(f)
DATE_TIME = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z?$")


def type_problems(kind, value, where):
    models, enums = PUBLISHED["models"], PUBLISHED["enums"]
    if kind in models:
        return model_problems(kind, value, where)
    if kind in enums:
        return [] if value in enums[kind] else ["%s: %r is not one of %s" % (where, value,
                                                                            enums[kind])]
    if kind.startswith("array of "):
        if not isinstance(value, list):
            return ["%s: not an array" % where]
        return [p for i, v in enumerate(value)
                for p in type_problems(kind[9:], v, "%s[%d]" % (where, i))]
    if kind.startswith("map of "):
        if not isinstance(value, dict):
            return ["%s: not a map" % where]
        return [p for k, v in value.items() for p in type_problems(kind[7:], v, where + "." + k)]
    ok = {"string": lambda v: isinstance(v, str),
          "boolean": lambda v: isinstance(v, bool),
          "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
          "object": lambda v: isinstance(v, dict),
          "DateTime": lambda v: isinstance(v, str) and DATE_TIME.match(v)}[kind](value)
    return [] if ok else ["%s: not of type %s" % (where, kind)]


def model_problems(name, value, where):
    if not isinstance(value, dict):
        return ["%s: not an object (%s)" % (where, name)]
    members = PUBLISHED["models"][name]
    problems = ["%s.%s: not a member of %s" % (where, k, name) for k in value if k not in members]
    for member, declared in members.items():
        if member not in value or value[member] is None:
            if not declared["optional"]:
                problems.append("%s.%s: required by %s" % (where, member, name))
            continue
        problems += type_problems(declared["type"], value[member], where + "." + member)
    return problems


def request_problems(api, body, headers):
    call = PUBLISHED["calls"].get(api)
    if call is None:
        return ["%s: not a call of the Client API" % api]
    problems = []
    if headers.get("Content-Type", "").split(";")[0].strip() != "application/json":
        problems.append("Content-Type: not application/json")
    if call["session"] and not headers.get("X-Authorization"):
        problems.append("X-Authorization: required (a session ticket)")
    return problems + model_problems(call["request"], body, "request")


def shape(data, modes):
    dropped = [m[5:] for m in modes if m.startswith("drop-")]
    extra = "extra" in modes

    def walk(value, is_map=False):
        # "Data" members are maps: their keys are the title's or the player's, not members.
        if isinstance(value, dict):
            out = {k: walk(v, k == "Data") for k, v in value.items()
                   if is_map or k not in dropped}
            if extra and not is_map:
                out["MemberOfALaterVersion"] = {"unknown": True}
            return out
        if isinstance(value, list):
            return [walk(v) for v in value]
        return value
    return walk(data)
