# install-deps.sh and build-windows.sh source this.
#   install_missing_packages PACKAGE...
# Asks apt only for the packages that are not installed yet, so that a machine that has them all
# neither refreshes the package lists nor runs apt at all.
install_missing_packages ()
{
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f '${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done

    [ "${#missing[@]}" -gt 0 ] || return 0

    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}
