// The two inputs of the rating report the tournament does not hold.

export function ReportInputs() {
  return null;
}
