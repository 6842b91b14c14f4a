#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when po/tilvara.pot is not what po/update-pot.sh writes now, when a text
# is marked in a file po/POTFILES does not list, when a Russian literal is not
# marked for the catalogue at all, or when a translation of po/LINGUAS lacks a
# text or has one left fuzzy.
set -eu
src=$1
po=$src/po
export LC_ALL=C.UTF-8
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

# Every folder of the program's sources: all but the tests, benchmarks and builds.
(cd "$src" && find . \( -path ./tests -o -path ./bench -o -path './build*' -o -path ./.git \) -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort) > "$tmp/all"

# The template is what its command writes now: no text missing, none left over.
"$po/update-pot.sh" "$tmp/now.pot"
if ! msgcmp --use-untranslated "$po/tilvara.pot" "$tmp/now.pot" 2>"$tmp/cmp" ||
   ! msgcmp --use-untranslated "$tmp/now.pot" "$po/tilvara.pot" 2>>"$tmp/cmp"; then
  echo "po/tilvara.pot is not up to date (run po/update-pot.sh):" >&2
  grep -v 'warning: this message is not used' "$tmp/cmp" >&2
  status=1
fi

# A text marked in a file that po/POTFILES leaves out never reaches the template.
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=TrC:1c,2 --keyword=N_ \
  --directory="$src" --files-from="$tmp/all" -o "$tmp/marked.pot"
if [ -s "$tmp/marked.pot" ] && ! msgcmp --use-untranslated "$po/tilvara.pot" "$tmp/marked.pot" 2>"$tmp/cmp"; then
  echo "texts marked in files that po/POTFILES does not list:" >&2
  grep -v 'warning: this message is not used' "$tmp/cmp" >&2
  status=1
fi

# Every string literal with a Cyrillic letter in any source file, marked or not,
# must be in the template; po/data.po lists the few that are data, not interface.
# (xgettext warns of every empty literal here; only a failure matters.)
xgettext --language=C++ --from-code=UTF-8 --extract-all --keyword=Tr --keyword=TrC:1c,2 --keyword=N_ \
  --directory="$src" --files-from="$tmp/all" -o "$tmp/all.pot" 2>"$tmp/xgettext" || { cat "$tmp/xgettext" >&2; exit 1; }
msggrep --msgid --extended-regexp --regexp='[А-яЁё]' -o "$tmp/cyrillic.pot" "$tmp/all.pot"
# (--extract-all does not read contexts, so the template's are left out here.)
sed '/^msgctxt /d' "$po/tilvara.pot" > "$tmp/plain.pot"
msgcat --use-first -o "$tmp/known.pot" "$tmp/plain.pot" "$po/data.po"
if [ -s "$tmp/cyrillic.pot" ] && ! msgcmp --use-untranslated "$tmp/known.pot" "$tmp/cyrillic.pot" 2>"$tmp/cmp"; then
  echo "Russian texts not marked for the catalogue (Tr, TrC or N_):" >&2
  # Each complaint names a line of the extract; show the entry's source and text.
  sed -n 's/^.*cyrillic\.pot:\([0-9]*\): this message is used.*/\1/p' "$tmp/cmp" | while read -r n; do
    sed -n "$((n - 2)),$((n - 1))p" "$tmp/cyrillic.pot" >&2
  done
  status=1
fi

for lang in $(cat "$po/LINGUAS"); do
  if ! msgcmp "$po/$lang.po" "$po/tilvara.pot" 2>"$tmp/cmp"; then
    echo "po/$lang.po lacks texts of the template:" >&2
    grep -v 'warning: this message is not used' "$tmp/cmp" >&2
    status=1
  fi
  if [ -n "$(msgattrib --only-fuzzy --no-obsolete "$po/$lang.po")" ]; then
    echo "po/$lang.po has fuzzy entries" >&2
    status=1
  fi
  msgfmt --check -o /dev/null "$po/$lang.po" || status=1
done
exit $status
