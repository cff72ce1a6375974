"""Holds every successful answer of a general command against the response schema the command
documents, resolved against the schema definitions document that the add-on hands the host.

The harness (hostharness.py) calls check_answer for each answer it receives; a departure fails the
test that caused it. The schemas come from the host's command catalogue ("Host.GetCommandCatalog"),
so a command added later is checked as soon as it is registered. KNOWN_EXCEPTIONS lists the
answers that are meant to leave their documented schema, each once.
"""
import json
import math
import os
import re

DEFINITIONS_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                                "SchemaDefinitions.json")
GENERAL_NAMESPACE = "OmbravoVexal"

# What the validator reads and ignores: texts for people and formats it does not assert.
_ANNOTATIONS = {"description", "title", "$comment", "default", "examples", "format", "$schema", "$id", "id",
                "readOnly", "writeOnly", "deprecated"}


class SchemaMismatch(AssertionError):
    """An answer that its command's documented response schema does not admit."""


# --- The validator -----------------------------------------------------------------------------
# JSON Schema as the command schemas write it: "$ref" to "#/" + a definition's name (any JSON
# pointer into the definitions document), types, properties, required, additionalProperties,
# items, the combinators and the usual bounds. Each check answers the first reason it finds, or
# None when the value fits.

def _is_integer(value):
    return (isinstance(value, int) and not isinstance(value, bool)) or (
        isinstance(value, float) and math.isfinite(value) and value.is_integer())


_TYPE_TESTS = {
    "null": lambda v: v is None,
    "boolean": lambda v: isinstance(v, bool),
    "integer": _is_integer,
    "number": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
    "string": lambda v: isinstance(v, str),
    "object": lambda v: isinstance(v, dict),
    "array": lambda v: isinstance(v, list),
}


def _kind(value):
    for name in ("null", "boolean", "integer", "number", "string", "object", "array"):
        if _TYPE_TESTS[name](value):
            return name
    return type(value).__name__


def _same(a, b):
    """JSON equality: 1 and 1.0 are the same number, true is not 1."""
    if isinstance(a, bool) or isinstance(b, bool):
        return isinstance(a, bool) and isinstance(b, bool) and a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return a == b
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(_same(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(_same(x, y) for x, y in zip(a, b))
    return type(a) is type(b) and a == b


def _show(value, limit=120):
    text = json.dumps(value, ensure_ascii=False)
    return text if len(text) <= limit else text[:limit] + "..."


class Validator:
    def __init__(self, definitions):
        self.definitions = definitions

    def resolve(self, reference):
        if not reference.startswith("#"):
            raise SchemaMismatch(f"the reference {reference!r} points outside the definitions document")
        target = self.definitions
        for token in [t for t in reference[1:].split("/") if t != ""]:
            token = token.replace("~1", "/").replace("~0", "~")
            if isinstance(target, dict) and token in target:
                target = target[token]
            elif isinstance(target, list) and token.isdigit() and int(token) < len(target):
                target = target[int(token)]
            else:
                raise SchemaMismatch(f"the reference {reference!r} names no definition")
        return target

    def check(self, value, schema, path="$"):
        if schema is True or schema == {}:
            return None
        if schema is False:
            return f"{path}: nothing is allowed here"
        for keyword, argument in schema.items():
            if keyword in _ANNOTATIONS:
                continue
            method = getattr(self, "_" + keyword.lstrip("$"), None)
            if method is None:
                continue  # a keyword that does not constrain (or that this validator does not know)
            problem = method(value, argument, schema, path)
            if problem is not None:
                return problem
        return None

    def matches(self, value, schema):
        return self.check(value, schema) is None

    def _ref(self, value, reference, _schema, path):
        return self.check(value, self.resolve(reference), path)

    def _type(self, value, names, _schema, path):
        names = names if isinstance(names, list) else [names]
        if any(_TYPE_TESTS[name](value) for name in names if name in _TYPE_TESTS):
            return None
        return f"{path}: expected {' or '.join(names)}, found {_kind(value)} {_show(value)}"

    def _enum(self, value, choices, _schema, path):
        if any(_same(value, choice) for choice in choices):
            return None
        return f"{path}: {_show(value)} is none of {_show(choices)}"

    def _const(self, value, constant, _schema, path):
        return None if _same(value, constant) else f"{path}: expected {_show(constant)}, found {_show(value)}"

    def _properties(self, value, properties, _schema, path):
        if not isinstance(value, dict):
            return None
        for name, member in properties.items():
            if name in value:
                problem = self.check(value[name], member, f"{path}.{name}")
                if problem is not None:
                    return problem
        return None

    def _patternProperties(self, value, patterns, _schema, path):
        if not isinstance(value, dict):
            return None
        for pattern, member in patterns.items():
            for name in value:
                if re.search(pattern, name):
                    problem = self.check(value[name], member, f"{path}.{name}")
                    if problem is not None:
                        return problem
        return None

    def _additionalProperties(self, value, extra, schema, path):
        if not isinstance(value, dict):
            return None
        named = schema.get("properties", {})
        patterns = schema.get("patternProperties", {})
        for name in value:
            if name in named or any(re.search(p, name) for p in patterns):
                continue
            if extra is False:
                return f"{path}: the member {name!r} is not in the schema (it allows {sorted(named)})"
            if isinstance(extra, dict):
                problem = self.check(value[name], extra, f"{path}.{name}")
                if problem is not None:
                    return problem
        return None

    def _required(self, value, names, _schema, path):
        if not isinstance(value, dict):
            return None
        missing = [name for name in names if name not in value]
        return f"{path}: the member {missing[0]!r} is required, found {_show(value)}" if missing else None

    def _minProperties(self, value, count, _schema, path):
        return f"{path}: fewer than {count} members" if isinstance(value, dict) and len(value) < count else None

    def _maxProperties(self, value, count, _schema, path):
        return f"{path}: more than {count} members" if isinstance(value, dict) and len(value) > count else None

    def _items(self, value, items, schema, path):
        if not isinstance(value, list):
            return None
        if isinstance(items, list):
            for index, (item, item_schema) in enumerate(zip(value, items)):
                problem = self.check(item, item_schema, f"{path}[{index}]")
                if problem is not None:
                    return problem
            extra = schema.get("additionalItems", True)
            for index in range(len(items), len(value)):
                problem = self.check(value[index], extra, f"{path}[{index}]")
                if problem is not None:
                    return problem
            return None
        for index, item in enumerate(value):
            problem = self.check(item, items, f"{path}[{index}]")
            if problem is not None:
                return problem
        return None

    def _minItems(self, value, count, _schema, path):
        return f"{path}: fewer than {count} items ({len(value)})" if isinstance(value, list) and len(value) < count else None

    def _maxItems(self, value, count, _schema, path):
        return f"{path}: more than {count} items ({len(value)})" if isinstance(value, list) and len(value) > count else None

    def _uniqueItems(self, value, unique, _schema, path):
        if not unique or not isinstance(value, list):
            return None
        for i in range(len(value)):
            for j in range(i + 1, len(value)):
                if _same(value[i], value[j]):
                    return f"{path}: items {i} and {j} are the same"
        return None

    def _contains(self, value, item_schema, _schema, path):
        if not isinstance(value, list) or any(self.matches(item, item_schema) for item in value):
            return None
        return f"{path}: no item fits {_show(item_schema)}"

    def _number_bound(self, value, path, fits, text):
        if isinstance(value, bool) or not isinstance(value, (int, float)) or fits(value):
            return None
        return f"{path}: {value} is {text}"

    def _minimum(self, value, bound, schema, path):
        if schema.get("exclusiveMinimum") is True:
            return self._number_bound(value, path, lambda v: v > bound, f"not above {bound}")
        return self._number_bound(value, path, lambda v: v >= bound, f"below {bound}")

    def _maximum(self, value, bound, schema, path):
        if schema.get("exclusiveMaximum") is True:
            return self._number_bound(value, path, lambda v: v < bound, f"not below {bound}")
        return self._number_bound(value, path, lambda v: v <= bound, f"above {bound}")

    def _exclusiveMinimum(self, value, bound, _schema, path):
        if isinstance(bound, bool):
            return None  # the older form, read with "minimum"
        return self._number_bound(value, path, lambda v: v > bound, f"not above {bound}")

    def _exclusiveMaximum(self, value, bound, _schema, path):
        if isinstance(bound, bool):
            return None
        return self._number_bound(value, path, lambda v: v < bound, f"not below {bound}")

    def _multipleOf(self, value, step, _schema, path):
        return self._number_bound(value, path, lambda v: (v / step).is_integer(), f"no multiple of {step}")

    def _minLength(self, value, count, _schema, path):
        return f"{path}: shorter than {count}" if isinstance(value, str) and len(value) < count else None

    def _maxLength(self, value, count, _schema, path):
        return f"{path}: longer than {count}" if isinstance(value, str) and len(value) > count else None

    def _pattern(self, value, pattern, _schema, path):
        if not isinstance(value, str) or re.search(pattern, value):
            return None
        return f"{path}: {_show(value)} does not match {pattern!r}"

    def _allOf(self, value, schemas, _schema, path):
        for branch in schemas:
            problem = self.check(value, branch, path)
            if problem is not None:
                return problem
        return None

    @staticmethod
    def _nearest(path, value, problems):
        """The reason of the choice that went deepest into the value before it failed: mostly
        the one that was meant."""
        deepest = max(problems, key=lambda problem: len(problem.split(": ", 1)[0]))
        if deepest.split(": ", 1)[0] == path and len(problems) > 1:
            return f"{path}: fits none of its {len(problems)} choices ({problems[0]}; ...): {_show(value)}"
        return deepest

    def _anyOf(self, value, schemas, _schema, path):
        problems = [self.check(value, branch, path) for branch in schemas]
        if any(problem is None for problem in problems):
            return None
        return self._nearest(path, value, problems)

    def _oneOf(self, value, schemas, _schema, path):
        problems = [self.check(value, branch, path) for branch in schemas]
        fitting = [index for index, problem in enumerate(problems) if problem is None]
        if len(fitting) == 1:
            return None
        if not fitting:
            return self._nearest(path, value, problems)
        return f"{path}: fits more than one of its choices (numbers {fitting}): {_show(value)}"

    def _not(self, value, schema, _schema, path):
        return f"{path}: fits what is ruled out" if self.matches(value, schema) else None


# --- Known exceptions --------------------------------------------------------------------------
# Answers that are meant to leave their documented schema. Each entry names the commands it
# covers (None: every command), optionally the host versions ("versions"), what it widens and
# why: "definitions" are widened for those commands only, "schema" changes the command's own
# documented schema, "answer" lists what the whole answer may be instead of what is documented.

ERROR_ITEM = {"$ref": "#/ErrorItem"}


def _or(original, *alternatives):
    return {"anyOf": [original, *alternatives]}


def _without_required(original, member):
    widened = dict(original)
    widened["required"] = [name for name in original.get("required", []) if name != member]
    return widened


def _empty_lists_allowed(original, *members):
    widened = dict(original)
    widened["properties"] = dict(original["properties"])
    for member in members:
        widened["properties"][member] = {"allOf": [{"maxItems": 0}, {"type": "array"}]}
    return widened


def _member_renamed(schema, old, new):
    """The schema with the member old, wherever it is named, called new."""
    if isinstance(schema, list):
        return [_member_renamed(item, old, new) for item in schema]
    if not isinstance(schema, dict):
        return schema
    renamed = {}
    for keyword, value in schema.items():
        if keyword == "properties" and isinstance(value, dict):
            renamed[keyword] = {(new if name == old else name): _member_renamed(member, old, new) for name, member in value.items()}
        elif keyword == "required" and isinstance(value, list):
            renamed[keyword] = [new if name == old else name for name in value]
        else:
            renamed[keyword] = _member_renamed(value, old, new)
    return renamed


def _with_enum_value(original, value):
    widened = dict(original)
    widened["enum"] = [*original["enum"], value]
    return widened


def _dictionary_parameter_without_value(original):
    dictionary = _without_required(original, "value")
    dictionary["properties"] = dict(original["properties"], type={"const": "Dictionary"})
    return _or(original, dictionary)


KNOWN_EXCEPTIONS = [
    {"commands": None, "answer": (ERROR_ITEM, {"$ref": "#/FailedExecutionResult"}),
     "why": "a request the command refuses as a whole is answered with one error object or failed execution result"},
    {"commands": {"CreateProjectInfoFields"}, "definitions": ("ProjectInfoField",),
     "widen": lambda original: _or(original, ERROR_ITEM),
     "why": "a field that cannot be created is an error item in \"fields\""},
    {"commands": {"GetBuildingMaterialPhysicalProperties"}, "definitions": ("BuildingMaterialPhysicalPropertiesArrayItem",),
     "widen": lambda original: _or(original, ERROR_ITEM),
     "why": "a building material that cannot be read is an error item in its place"},
    {"commands": {"GetClassificationsOfElements"}, "definitions": ("ClassificationIdOrError",),
     "widen": lambda original: _or(original, {"$ref": "#/ClassificationId"}),
     "why": "each entry holds the system and item identifiers directly, without \"classificationId\" around them"},
    {"commands": {"GetHotlinks"}, "definitions": ("Hotlink",),
     "widen": lambda original: _without_required(original, "location"),
     "why": "a hotlink node without a source location is written without \"location\""},
    {"commands": {"GetDetailsOfElements"}, "definitions": ("TypeSpecificDetails",),
     "widen": lambda original: _or(original, *({"$ref": "#/" + name} for name in (
         "HotspotDetails", "LineDetails", "ArcDetails", "SplineDetails", "HatchDetails"))),
     "why": "hotspots, lines, arcs and circles, splines and hatches answer the details of their own definitions, "
            "which the type-specific choices do not list"},
    {"commands": {"GetDetailsOfElements"}, "definitions": ("CurtainWallPanelDetails",),
     "widen": lambda original: _or(original, _empty_lists_allowed(original, "polygonCoordinates", "frames")),
     "why": "a curtain wall panel whose frames cannot be matched answers empty \"polygonCoordinates\" and \"frames\""},
    {"commands": {"GetGDLParametersOfElements"}, "definitions": ("GDLParameterDetails",),
     "widen": _dictionary_parameter_without_value,
     "why": "a Dictionary parameter has no \"value\""},
    {"commands": {"GetCollisions"}, "versions": {30},
     "schema": lambda documented: _member_renamed(documented, "hasClearenceCollision", "hasClearanceCollision"),
     "why": "the Archicad 30 build writes \"hasClearanceCollision\" where its documented schema still names "
            "\"hasClearenceCollision\""},
    {"commands": {"GetCalculationUnits"},
     "definitions": ("LengthType", "AreaType", "VolumeType", "AngleType", "AccuracyType"),
     "widen": lambda original: _with_enum_value(original, "Unknown"),
     "why": "a unit or accuracy the host gives with a number of no known name is answered \"Unknown\""},
    {"commands": {"CreatePropertyGroups"}, "definitions": ("PropertyGroupIdArrayItem",),
     "widen": lambda original: _or(original, ERROR_ITEM),
     "why": "a group that cannot be created is an error item in \"propertyGroupIds\""},
    {"commands": {"CreateLayoutSubset"}, "definitions": ("NavigatorItemIdOrError",),
     "widen": lambda original: _or(original, {"$ref": "#/SuccessfulExecutionResult"}),
     "why": "a subset that is made answers {\"success\": true}: the host does not hand out the new subset's navigator item"},
    {"commands": {"GetDatabaseIdFromNavigatorItemId"}, "definitions": ("DatabaseIdArrayItem",),
     "widen": lambda original: _or(original, ERROR_ITEM),
     "why": "an item that is unreadable or shows no database is an error item in \"databases\""},
]


# --- The book of schemas -----------------------------------------------------------------------

def read_definitions(path=DEFINITIONS_PATH):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


class SchemaBook:
    """The documented response schemas of one add-on build, from its command catalogue."""

    def __init__(self, catalogue, definitions, host_version, exceptions=KNOWN_EXCEPTIONS):
        self.schemas = {}
        for group in catalogue["groups"]:
            for entry in group["commands"]:
                self.schemas[entry["name"]] = entry["responseSchema"]
        self.definitions = definitions
        self.host_version = host_version
        self.exceptions = exceptions
        self._validators = {}

    def _prepared(self, command):
        """(validator, schema, what the whole answer may be instead) for the command, its exceptions
        applied; None without a schema."""
        if command in self._validators:
            return self._validators[command]
        text = self.schemas.get(command)
        prepared = None
        if text is not None:
            try:
                schema = json.loads(text)
            except ValueError as error:
                raise SchemaMismatch(f"{GENERAL_NAMESPACE}.{command} documents a response schema that is no JSON: {error}")
            definitions = self.definitions
            instead = []
            for exception in self.exceptions:
                if exception["commands"] is not None and command not in exception["commands"]:
                    continue
                if "versions" in exception and self.host_version not in exception["versions"]:
                    continue
                if "answer" in exception:
                    instead.extend(exception["answer"])
                elif "schema" in exception:
                    schema = exception["schema"](schema)
                else:
                    if definitions is self.definitions:
                        definitions = dict(self.definitions)
                    for name in exception["definitions"]:
                        definitions[name] = exception["widen"](definitions[name])
            prepared = (Validator(definitions), schema, instead)
        self._validators[command] = prepared
        return prepared

    def check_answer(self, command, answer):
        """Raises SchemaMismatch when the command's documented response schema rules the answer out;
        commands that document none (and commands of other namespaces) pass."""
        prepared = self._prepared(command)
        if prepared is None:
            return
        validator, schema, instead = prepared
        problem = validator.check(answer, schema)
        if problem is not None and not any(validator.matches(answer, other) for other in instead):
            raise SchemaMismatch(f"{GENERAL_NAMESPACE}.{command} answered outside its documented response schema: "
                                 f"{problem}")
