#!/usr/bin/env bash
# Fetches the C libraries the browser build compiles from source (zlib,
# expat, libxlsxwriter) as Debian's source packages, into the folder given
# (default build-web/third_party): exactly the versions installed for the
# desktop build (security updates included), so both editions hold the same
# code. The browser build cannot link the system's libraries and emscripten's
# own ports download from elsewhere.
#
# The machine's configuration stays as it is: apt runs with a private source
# list, package lists and cache inside the folder, its deb-src lines taken
# from the machine's own deb lines (bookworm, -updates, -security).
# The versions fetched are written to <folder>/versions, which the site's
# licence file quotes; <folder>/installed holds those asked for.
set -euo pipefail
dest="${1:-build-web/third_party}"
mkdir -p "$dest"
dest="$(cd "$dest" && pwd)"

# source package <- the development package the desktop build links
declare -A dev_package=([zlib]=zlib1g-dev [expat]=libexpat1-dev [libxlsxwriter]=libxlsxwriter-dev)
packages=(zlib expat libxlsxwriter)

wanted=""
for p in "${packages[@]}"; do
  version="$(dpkg-query -W -f='${source:Version}' "${dev_package[$p]}" 2>/dev/null || true)"
  if [ -z "$version" ]; then
    echo "fetch_sources: ${dev_package[$p]} is not installed; the browser build takes the version the desktop links" >&2
    exit 1
  fi
  wanted+="$p $version"$'\n'
done

unpacked() { compgen -G "$dest/$1-[0-9]*/" >/dev/null; }
have_all=1
for p in "${packages[@]}"; do unpacked "$p" || have_all=0; done
if [ "$have_all" -eq 1 ] && [ -f "$dest/versions" ] && [ -f "$dest/installed" ] &&
   [ "$(cat "$dest/installed")"$'\n' = "$wanted" ]; then
  exit 0
fi

apt_dir="$dest/apt"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed_by=""
[ ! -f "$keyring" ] || signed_by="[signed-by=$keyring] "
# One deb-src line per suite the machine takes binaries from.
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' |
  sort -u | awk -v sb="$signed_by" 'NF==3 {print "deb-src " sb $1 " " $2 " " $3}' >"$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "fetch_sources: the machine's apt sources name no suite to take the sources from" >&2
  exit 1
fi
apt_private=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list"
  -o "Dir::Etc::sourceparts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=$(id -un)"
)
quiet() { grep -v '^W: Download is performed unsandboxed' || true; }
apt-get "${apt_private[@]}" update -qq 2>&1 | quiet

cd "$dest"
# Each package at the version installed; where the archive no longer holds
# that source (or a mirror lacks it), the newest it holds, said aloud and
# recorded as what the module compiles.
fetched=""
while read -r p version; do
  [ -n "$p" ] || continue
  rm -rf "${dest:?}/$p"-[0-9]* "${dest:?}/$p"_*
  candidates=("$version")
  while read -r other; do
    [ "$other" = "$version" ] || candidates+=("$other")
  done < <(apt-cache "${apt_private[@]}" showsrc --only-source "$p" 2>/dev/null |
             sed -n 's/^Version: //p' | sort -u | sort -rV)
  got=""
  for candidate in "${candidates[@]}"; do
    # Suite by suite: a version listed in several may be fetchable from one only.
    while read -r line; do
      printf '%s\n' "$line" >"$apt_dir/one.list"
      if apt-get "${apt_private[@]}" -o "Dir::Etc::sourcelist=$apt_dir/one.list" \
           source -qq "$p=$candidate" >"$apt_dir/log" 2>&1 && unpacked "$p"; then
        got="$candidate"
        break 2
      fi
      rm -rf "${dest:?}/$p"-[0-9]* "${dest:?}/$p"_*
    done <"$apt_dir/sources.list"
  done
  if [ -z "$got" ]; then
    cat "$apt_dir/log" >&2
    echo "fetch_sources: no source of $p could be fetched" >&2
    exit 1
  fi
  if [ "$got" != "$version" ]; then
    echo "fetch_sources: $p $version (installed) could not be fetched; compiling $p $got" >&2
  fi
  fetched+="$p $got"$'\n'
done <<<"$wanted"
printf '%s' "$fetched" >"$dest/versions"
printf '%s' "$wanted" >"$dest/installed"
rm -rf "$apt_dir"
