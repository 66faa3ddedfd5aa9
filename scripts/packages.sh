# SPDX-License-Identifier: MIT
# Debian packages glyphdesk needs to build, test and run; sourced by
# run.sh and test.sh.
GLYPHDESK_PACKAGES=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libxfont-dev libfontenc-dev libfreetype-dev zlib1g-dev libbz2-dev
  libx11-dev libwxgtk3.2-dev libicu-dev
  libgtest-dev libgmock-dev
  xvfb xauth x11-xserver-utils x11-utils
  ncompress xfonts-base xfonts-75dpi xfonts-100dpi pcf2bdf xfonts-utils fonts-wine
  xfonts-jmk xfonts-mplus xfonts-baekmuk xfonts-kaname xfonts-thai-poonlap  # fonts of other packages
  fonts-dejavu-core  # the one desktop font the window tests use; an outline source
  console-setup-linux fonts-terminus-otb  # console and OpenType bitmap sources
  fonts-dejavu-extra  # outline sources: oblique, condensed and light faces
  desktop-file-utils appstream lintian dpkg-dev groff-base man-db bash-completion
  strace  # the tests of what a batch asks of the disk
  imagemagick xdotool  # the screenshots of docs/
)

# Installs what is missing. As root it runs apt-get itself; otherwise it
# prints the one command to run and fails.
install_packages() {
  local missing=()
  local p
  for p in "${GLYPHDESK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"
}
