# Sourced by the build and test scripts: installs Debian packages with apt-get,
# through sudo only when not already root. Callers pass only what is missing.
install_packages() {
  [ $# -gt 0 ] || return 0
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing with apt-get: $*" >&2
  "${sudo_cmd[@]}" apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "$@" >&2
}
