# Sourced by the bench scripts that compare builds: add_build ARG takes one
# "-b [LABEL=]BUILD" argument into the array builds, as LABEL and BUILD
# pairs; builds given without a label are "before", "before2", ...

builds=()
unnamed_builds=0

add_build() {
    if [[ "$1" =~ ^([A-Za-z0-9._-]+)=(.+)$ ]]; then
        builds+=("${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}")
    else
        unnamed_builds=$((unnamed_builds + 1))
        local label=before
        [ "$unnamed_builds" -eq 1 ] || label="before$unnamed_builds"
        builds+=("$label" "$1")
    fi
}
