"""Favorite commands of the general set over HTTP: favorites listed by type, previews decoded as
PNG and JPEG pictures, favorites made the tools' defaults (and then taken by a new element) and
applied to existing elements without moving them, and what a client gets when the host refuses
a step on the way."""
import base64
import struct
import unittest

from hostharness import ERR_BADPARS, ERR_NOTFOUND, SampleHostTestCase, failed

ERR_INJECTED = -2130313200
SUCCESS = {"success": True}
FIRE_RATED = "Fire-rated external wall"
BASIC = "Basic wall"
SLAB_FAVORITE = "Ground slab"
WALL = "AEB8D3F1-CF79-5719-9DE5-258A6324E1B3"  # classified as an external wall, fire rating "REI 60"
PARTY_WALL = "3F52472F-96CC-51CE-9511-67612B485B5E"  # classified as a party wall
SLAB = "C1524698-FC1E-5AD1-A7EB-1F6BA8C10B13"
EXTERNAL_WALLS = "5F0C1A20-0000-4000-8000-000000000003"
PARTY_WALLS = "5F0C1A20-0000-4000-8000-000000000004"
FIRE_RATING = "7B000000-0000-4000-8000-000000000001"
CATEGORY = "7D000000-0000-4000-8000-000000000001"
CATEGORY_VALUE = "7D000000-0000-4000-8000-000000000002"
GEOMETRY = ("begC", "endC", "height", "bottomOffset", "floorInd")


def error(code, message):
    return {"error": {"code": code, "message": message}}


def image_size(data):
    """The width and height a PNG or JPEG file gives, with its kind."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        width, height = struct.unpack(">II", data[16:24])
        return "png", width, height
    if data[:2] == b"\xff\xd8":
        at = 2
        while at < len(data):
            marker, length = data[at + 1], struct.unpack(">H", data[at + 2:at + 4])[0]
            if 0xC0 <= marker <= 0xC2:
                height, width = struct.unpack(">HH", data[at + 5:at + 9])
                return "jpg", width, height
            at += 2 + length
    return None


class FavoriteTestCase(SampleHostTestCase):
    def project(self):
        return self.host.control("DumpProject")["project"]

    def element(self, guid, project=None):
        return next(e for e in (project or self.project())["elements"] if e["guid"] == guid)

    def classified(self, guid, project=None):
        return next((e["items"] for e in (project or self.project())["classifications"]["elements"] if e["element"] == guid), [])

    def property_value(self, guid, definition, project=None):
        held = next((e["values"] for e in (project or self.project())["properties"]["elements"] if e["element"] == guid), [])
        return next((v["value"] for v in held if v["definition"] == definition), None)

    def categories(self, guid, project=None):
        return [(v["category"], v["value"]) for v in (project or self.project())["elementCategoryValues"] if v["element"] == guid]

    def fail_next(self, operation, skip=0):
        self.host.control("FailOperation", {"operation": operation, "code": ERR_INJECTED, "skip": skip})

    def apply(self, *pairs, **flags):
        items = [{"elementId": {"guid": guid}, "favorite": name} for guid, name in pairs]
        return self.vexal("ApplyFavoritesToElements", dict(favoritesToApply=items, **flags))["executionResults"]


class FavoriteQueryTest(FavoriteTestCase):
    def test_favorites_by_type_in_the_project_order(self):
        for element_type, names in [("Wall", [FIRE_RATED, BASIC]), ("Slab", [SLAB_FAVORITE]), ("Column", [])]:
            with self.subTest(element_type):
                self.assertEqual(self.vexal("GetFavoritesByType", {"elementType": element_type}), {"favorites": names})
        self.assertEqual(self.vexal("GetFavoritesByType", {"elementType": "Unknown"}),
                         error(ERR_BADPARS, "Invalid elementType 'Unknown'."))
        self.fail_next("HostFavoritesGetByType")
        self.assertEqual(self.vexal("GetFavoritesByType", {"elementType": "Wall"}),
                         error(ERR_INJECTED, "Failed to retrieve favorites of the given type."))

    def test_previews_decode_at_the_asked_size_in_each_kind_and_format(self):
        cases = [({}, ("png", 128, 128)), ({"imageType": "2D", "format": "png", "width": 64, "height": 40}, ("png", 64, 40)),
                 ({"imageType": "Section", "format": "jpg", "width": 90, "height": 50}, ("jpg", 90, 50)),
                 ({"imageType": "3D", "format": "jpg"}, ("jpg", 128, 128))]
        for favorite in (FIRE_RATED, SLAB_FAVORITE):
            for options, expected in cases:
                with self.subTest(favorite=favorite, options=options):
                    text = self.vexal("GetFavoritePreviewImage", dict(favorite=favorite, **options))["previewImage"]
                    self.assertNotIn("\n", text)
                    self.assertEqual(image_size(base64.b64decode(text, validate=True)), expected)

    def test_preview_refusals(self):
        cases = [({"favorite": "Nope"}, error(ERR_NOTFOUND, "Failed to get favorite preview image.")),
                 ({"favorite": FIRE_RATED, "width": 9000}, error(ERR_BADPARS, "Failed to get favorite preview image.")),
                 ({"favorite": FIRE_RATED, "height": 0}, error(ERR_BADPARS, "Failed to get favorite preview image."))]
        for parameters, expected in cases:
            with self.subTest(parameters):
                self.assertEqual(self.vexal("GetFavoritePreviewImage", parameters), expected)
        self.fail_next("HostFavoritePreviewImageGet")
        self.assertEqual(self.vexal("GetFavoritePreviewImage", {"favorite": FIRE_RATED}),
                         error(ERR_INJECTED, "Failed to get favorite preview image."))


class UncheckedFavoriteQueryTest(FavoriteTestCase):
    """Requests that reach the commands past the input schemas."""
    host_options = ("--no-input-check",)

    def test_words_outside_the_schemas(self):
        cases = [
            ("GetFavoritesByType", {}, {"favorites": [FIRE_RATED, BASIC, SLAB_FAVORITE]}),  # type 0 lists them all
            ("GetFavoritePreviewImage", {}, error(ERR_BADPARS, "Missing favorite parameter.")),
            ("GetFavoritePreviewImage", {"favorite": FIRE_RATED, "format": "gif"}, error(ERR_BADPARS, "Invalid format parameter.")),
            ("GetFavoritePreviewImage", {"favorite": FIRE_RATED, "imageType": "4D"}, error(ERR_BADPARS, "Invalid imageType parameter.")),
        ]
        for command, parameters, expected in cases:
            with self.subTest(command=command, parameters=parameters):
                self.assertEqual(self.vexal(command, parameters), expected)
        answer = self.vexal("ApplyFavoritesToElements", {"favoritesToApply": [{"favorite": BASIC}, {"elementId": {"guid": WALL}}]})
        self.assertEqual(answer["executionResults"], [failed(ERR_BADPARS, "elementId is missing"),
                                                      failed(ERR_NOTFOUND, "Failed to get favorite")])


class ApplyToDefaultsTest(FavoriteTestCase):
    def test_a_new_element_takes_the_favorite_applied_to_the_defaults(self):
        self.host.log("undo", clear=True)
        answer = self.vexal("ApplyFavoritesToElementDefaults", {"favorites": ["Nope", FIRE_RATED]})
        self.assertEqual(answer, {"executionResults": [failed(ERR_NOTFOUND, "Failed to get favorite"), SUCCESS]})
        self.assertEqual(self.host.log("undo"), [{"title": "ApplyFavoritesToElementDefaults", "result": 0}])
        made = self.vexal("CreateWalls", {"wallsData": [{"begCoordinate": {"x": 0, "y": 30}, "endCoordinate": {"x": 6, "y": 30},
                                                         "height": 2.5, "thickness": 0.2}]})
        guid = made["elements"][0]["elementId"]["guid"]
        project = self.project()
        wall = self.element(guid, project)
        self.assertEqual((wall["layer"], wall["contPen"], wall["buildingMaterial"]), (4, 3, 1))
        self.assertEqual(self.classified(guid, project), [EXTERNAL_WALLS])
        self.assertEqual(self.property_value(guid, FIRE_RATING, project), "EI 60")
        self.assertEqual(self.categories(guid, project), [(CATEGORY, CATEGORY_VALUE)])

    def test_host_refusals_fail_the_item_with_the_step_message(self):
        cases = [("HostFavoriteGet", failed(ERR_INJECTED, "Failed to get favorite")),
                 ("HostElementDefaultsChange", failed(ERR_INJECTED, "Failed to set element defaults")),
                 ("HostDefaultsClassificationSet", failed(ERR_INJECTED, "Failed to set element defaults")),
                 ("HostDefaultsPropertyValuesSet", failed(ERR_INJECTED, "Failed to set element defaults"))]
        for operation, expected in cases:
            with self.subTest(operation):
                self.host.control("LoadProject", {"project": self.sample})
                self.fail_next(operation)
                answer = self.vexal("ApplyFavoritesToElementDefaults", {"favorites": [FIRE_RATED, BASIC]})
                self.assertEqual(answer["executionResults"], [expected, SUCCESS])
        # What was set before the refused setter stays: the record and the classification.
        self.host.control("LoadProject", {"project": self.sample})
        self.fail_next("HostDefaultsPropertyValuesSet")
        self.vexal("ApplyFavoritesToElementDefaults", {"favorites": [FIRE_RATED]})
        wall = next(t for t in self.project()["toolDefaults"] if t["type"] == "Wall")
        self.assertEqual((wall["contPen"], wall["classifications"][0]["item"]), (3, EXTERNAL_WALLS))
        self.assertNotIn("properties", wall)

    def test_a_refused_step_fails_every_item(self):
        self.fail_next("HostUndoableCommandRun")
        answer = self.vexal("ApplyFavoritesToElementDefaults", {"favorites": [FIRE_RATED, BASIC]})
        refused = failed(ERR_INJECTED, "The host refused the undo step 'ApplyFavoritesToElementDefaults'.")
        self.assertEqual(answer["executionResults"], [refused, refused])


class ApplyToElementsTest(FavoriteTestCase):
    def test_settings_change_and_geometry_stays(self):
        before = self.project()
        self.host.log("undo", clear=True)
        results = self.apply((SLAB, FIRE_RATED), (WALL, FIRE_RATED), (PARTY_WALL, BASIC))
        self.assertEqual(results, [
            failed(ERR_NOTFOUND, "The Favorite's element type does not match the target element's type."), SUCCESS, SUCCESS])
        self.assertEqual(self.host.log("undo"), [{"title": "ApplyFavoritesToElements", "result": 0}])
        after = self.project()
        for guid, settings in [(WALL, (4, 3, 0.25)), (PARTY_WALL, (2, 1, 0.2))]:
            old, new = self.element(guid, before), self.element(guid, after)
            self.assertEqual({k: new.get(k) for k in GEOMETRY}, {k: old.get(k) for k in GEOMETRY})
            self.assertEqual((new["layer"], new["contPen"], new["thickness"]), settings)
        self.assertEqual(self.element(SLAB, after), self.element(SLAB, before))
        self.assertEqual(self.classified(WALL, after), [EXTERNAL_WALLS])
        self.assertEqual(self.property_value(WALL, FIRE_RATING, after), "EI 60")
        self.assertEqual(self.categories(WALL, after), [(CATEGORY, CATEGORY_VALUE)])
        # A favorite without settings of its own leaves them as they were.
        self.assertEqual(self.classified(PARTY_WALL, after), [PARTY_WALLS])

    def test_only_the_flags_asked_for_are_applied(self):
        before = self.project()
        results = self.apply((PARTY_WALL, FIRE_RATED), applySettings=False, applyClassifications=False, applyCategories=False)
        self.assertEqual(results, [SUCCESS])
        after = self.project()
        self.assertEqual(self.element(PARTY_WALL, after), self.element(PARTY_WALL, before))
        self.assertEqual(self.classified(PARTY_WALL, after), [PARTY_WALLS])
        self.assertEqual(self.categories(PARTY_WALL, after), [])
        # Fire rating is available for party walls: the value comes with the properties.
        self.assertEqual(self.property_value(PARTY_WALL, FIRE_RATING, after), "EI 60")

    def test_host_refusals_fail_the_item_and_the_next_is_applied(self):
        cases = [("HostElementGet", "Failed to find element"), ("HostFavoriteGet", "Failed to get favorite"),
                 ("HostElementsChangeFromTemplate", "Failed to apply favorite to element"),
                 ("HostElementClassificationSet", "Failed to apply favorite to element"),
                 ("HostElementCategoryValueSet", "Failed to apply favorite to element"),
                 ("HostElementPropertyValuesSet", "Failed to apply favorite to element")]
        for operation, message in cases:
            with self.subTest(operation):
                self.host.control("LoadProject", {"project": self.sample})
                self.fail_next(operation)
                self.assertEqual(self.apply((WALL, FIRE_RATED), (PARTY_WALL, FIRE_RATED)), [failed(ERR_INJECTED, message), SUCCESS])
                self.assertEqual(self.element(PARTY_WALL)["contPen"], 3)
        self.fail_next("HostUndoableCommandRun")
        refused = failed(ERR_INJECTED, "The host refused the undo step 'ApplyFavoritesToElements'.")
        self.assertEqual(self.apply((WALL, FIRE_RATED), (PARTY_WALL, BASIC)), [refused, refused])

    def test_an_unknown_element_or_favorite(self):
        unknown = "0F0F0F0F-0000-4000-8000-00000000000F"
        results = self.apply((unknown, FIRE_RATED), (WALL, "Nope"))
        self.assertEqual([r["error"]["message"] for r in results], ["Failed to find element", "Failed to get favorite"])
        self.assertEqual(results[1], failed(ERR_NOTFOUND, "Failed to get favorite"))


if __name__ == "__main__":
    unittest.main()
