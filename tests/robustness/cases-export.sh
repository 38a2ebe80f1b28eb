# Bad-input cases of the second round: the export, the checker's output, the settings location and stored geometry.
# Sourced by try-bad-input.sh, which defines the helpers used here.

CASES+=(
)
