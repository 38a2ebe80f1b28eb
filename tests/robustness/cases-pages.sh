# Bad-input cases of the second round: template pages: the preview, printing, and what a page file may refer to.
# Sourced by try-bad-input.sh, which defines the helpers used here.

CASES+=(
)
