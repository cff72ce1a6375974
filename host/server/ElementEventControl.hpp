#pragma once

// Control commands through which the "user" works on the elements, firing the host's element
// events as the host does for what its user does, and the count of the add-on's hook installs.
// A command whose parameters are wrong throws std::invalid_argument with the reason.

#include "Host.hpp"

#include <nlohmann/json.hpp>

namespace DevHost {

// "Host.CreateElements": {"elements": [records in the project file form; an element without
// "guid" gets a new one]} -> {"elements": [the identifiers, in order]}. All or nothing.
nlohmann::ordered_json CreateElementsAsUser(Host& host, const nlohmann::ordered_json& parameters);
// "Host.ChangeElements": {"elements": [records in the project file form, each naming an
// existing element of the same type by "guid"]}: each replaces that element's record and memo.
nlohmann::ordered_json ChangeElementsAsUser(Host& host, const nlohmann::ordered_json& parameters);
// "Host.DeleteElements": {"elements": [identifier texts]}: the elements go with what they host.
nlohmann::ordered_json DeleteElementsAsUser(Host& host, const nlohmann::ordered_json& parameters);
// "Host.ChangeReservations": {"reserved": [{"guid", "userId"}], "released": [identifier texts]}:
// teamwork users reserve and release elements.
nlohmann::ordered_json ChangeReservationsAsUser(Host& host, const nlohmann::ordered_json& parameters);
// "Host.SendElementEvents": {"events": [{"eventId", optional "guid" (an element of the project, or
// any identifier with "elementType"), optional "elementType" (a type name), optional "parentGuid"}]}:
// hands each record, in order, to the add-on's observer handler (or, without one, to its
// new-element handler), as the host's event records and the add-on's own batch brackets reach
// it. Nothing happens without a handler.
nlohmann::ordered_json SendElementEvents(Host& host, const nlohmann::ordered_json& parameters);
// "Host.GetElementEvents": {"newElementHandlerInstalls", "observerHandlerInstalls",
// "reservationHandlerInstalls", "observedElements"}.
nlohmann::ordered_json GetElementEvents(Host& host, const nlohmann::ordered_json& parameters);

}  // namespace DevHost
