#!/usr/bin/env bash
# Refreshes folvex_en.ts from the QML and JavaScript sources; every English text is its own
# translation, so the interface never shows an untranslated key.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
lupdate -silent -locations none -extensions qml,js "$here/../components" "$here/../startPage" -ts "$here/folvex_en.ts"
python3 - "$here/folvex_en.ts" <<'PY'
import sys
import xml.etree.ElementTree as ET
path = sys.argv[1]
tree = ET.parse(path)
root = tree.getroot()
root.set("language", "en_US")
for message in root.iter("message"):
    source = message.find("source").text or ""
    translation = message.find("translation")
    if translation.get("type") in ("unfinished", None) and not (translation.text or ""):
        translation.text = source
    translation.attrib.pop("type", None)
tree.write(path, encoding="utf-8", xml_declaration=True)
PY
