#!/bin/sh
# SPDX-License-Identifier: MIT
# Writes the catalogue's template, po/tilvara.pot, from the sources listed in
# po/POTFILES, and brings every translation in po/LINGUAS up to date with it.
# Run it from anywhere after changing a text: po/update-pot.sh
set -eu
# xgettext reads and writes UTF-8 whatever the caller's locale.
export LC_ALL=C.UTF-8
po=$(cd "$(dirname "$0")" && pwd)
src=$(dirname "$po")
pot=${1:-$po/tilvara.pot}
xgettext --language=C++ --from-code=UTF-8 --directory="$src" --files-from="$po/POTFILES" \
  --keyword=Tr --keyword=TrC:1c,2 --keyword=N_ --add-comments=TRANSLATORS: \
  --package-name=tilvara --package-version=2.0 --msgid-bugs-address=tilvara@tilvara.example \
  --copyright-holder="The Tilvara developers" --sort-by-file -o "$pot.body"
# A fixed header: the template changes only when a text does.
{
  cat <<'HEADER'
# SPDX-License-Identifier: MIT
# Template of Tilvara's message catalogue; po/update-pot.sh writes it.
# The source texts are the Russian interface.
msgid ""
msgstr ""
"Project-Id-Version: tilvara 2.0\n"
"Report-Msgid-Bugs-To: tilvara@tilvara.example\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"

HEADER
  # The body, without xgettext's own header (up to the first empty line).
  sed '1,/^$/d' "$pot.body"
} > "$pot"
rm -f "$pot.body"
[ "$#" -gt 0 ] && exit 0
for lang in $(cat "$po/LINGUAS"); do
  [ -f "$po/$lang.po" ] || continue
  msgmerge --quiet --update --backup=none --no-fuzzy-matching "$po/$lang.po" "$pot"
done
