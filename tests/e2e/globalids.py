"""IFC's GlobalId form of a GUID, as the tests expect the host to write it."""

GLOBAL_ID_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$"


def global_id(guid):
    """A GUID in IFC's GlobalId form: the 128 bits as 22 base-64 digits."""
    number = int(guid.replace("-", ""), 16)
    digits = ""
    for _ in range(22):
        digits = GLOBAL_ID_DIGITS[number & 63] + digits
        number >>= 6
    return digits
