// What the console reads of a typed value, where it reads something other than
// what was typed, in a line of the page's own: the console reads a count as a
// 16-bit whole number and a percentage as a decimal number, each from the start of
// the line, and ignores what follows; it says nothing of that itself.

const WHITE = /^[ \t\n\v\f\r]*/;

// A count as the console reads it: the whole number at the start (value: as
// kept in 16 bits); null where the text does not begin with one.
function readCount(typed) {
  const text = typed.replace(WHITE, '');
  const match = /^([+-]?)(\d+)/.exec(text);
  if (!match) return null;
  const written = BigInt(match[1] === '-' ? '-' + match[2] : match[2]);
  const kept = Number(BigInt.asIntN(16, written));
  return { value: kept, written, rest: text.slice(match[0].length) };
}

// A percentage as the console reads it: sign, digits, a point and digits, an
// exponent after a digit; null where there is no digit.
function readReal(typed) {
  const text = typed.replace(WHITE, '');
  const match = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/.exec(text);
  if (!match) return null;
  return { value: Number(match[0]), taken: match[0], rest: text.slice(match[0].length) };
}

const quoted = (text) => `"${text}"`;

// What the page says of a plan field's value; '' where the console reads what was typed.
function countReading(name, typed) {
  if (typed.trim() === '') return '';
  const read = readCount(typed);
  if (!read) return `${name}: ${quoted(typed.trim())} does not begin with a whole number, so the console reads no value and takes its default.`;
  // A count beyond 16 bits is the console's to say.
  if (BigInt(read.value) !== read.written) return '';
  const rest = read.rest.trim();
  if (rest === '') return '';
  if (/^[.,]\d/.test(rest))
    return `${name} read as ${read.value}: a count is a whole number; the console stops at the ${quoted(rest[0])}.`;
  return `${name} read as ${read.value}: the console ignores ${quoted(rest)} after the number.`;
}

function realReading(name, typed) {
  if (typed.trim() === '') return '';
  const read = readReal(typed);
  if (!read) return `${name}: ${quoted(typed.trim())} does not begin with a number, so the console reads no value and takes its default.`;
  const rest = read.rest.trim();
  if (rest === '' || rest === '%') return '';
  if (/^,\d/.test(rest))
    return `${name} read as ${read.value}: the console's decimal sign is a point; type ${read.taken}.${rest.slice(1).match(/^\d+/)[0]} for ${quoted(read.taken + rest.match(/^,\d+/)[0])}.`;
  return `${name} read as ${read.value}: the console ignores ${quoted(rest)} after the number.`;
}

// The percentages as the console takes them, one by one: no number repeats the
// one before (0.10 at first), 100 or more is 99, a negative one ends the list.
function percentagesReading(list) {
  const said = [];
  let previous = 0.10;
  for (const [k, typed] of list.entries()) {
    const read = readReal(typed);
    if (!read) {
      said.push(k === 0 ? `${quoted(typed)} is not a number: the console evaluates 0.10 %, its first default.`
        : `${quoted(typed)} is not a number: the console repeats ${previous} %.`);
      continue;
    }
    if (read.value < 0) {
      const dropped = list.slice(k + 1);
      if (dropped.length > 0) said.push(`${typed} ends the list: ${dropped.join(', ')} after it ${dropped.length === 1 ? 'is' : 'are'} not read.`);
      break;
    }
    const rest = read.rest.trim();
    if (rest !== '' && rest !== '%') said.push(`${quoted(typed)} is read as ${read.value}: the console ignores ${quoted(rest)}.`);
    previous = read.value >= 100 ? 99 : read.value;
    if (read.value >= 100) said.push(`${typed} is read as 99: a percentage of 100 or more is set to 99.`);
  }
  return said.join(' ');
}

// Shows each field's line, and marks the field invalid while it has one.
function showReadings() {
  fieldInputs.forEach((input, k) => {
    const name = k === EFFICIENCY ? 'Testing efficiency' : PLAN_FIELDS[k];
    const line = input.disabled ? '' : k === EFFICIENCY ? realReading(name, input.value) : countReading(name, input.value);
    markReading(input, $('read-' + k), line);
  });
  markReading($('f-percentages'), $('read-percentages'), percentagesReading(percentages()));
}

function markReading(input, place, line) {
  place.textContent = line;
  if (line === '') input.removeAttribute('aria-invalid');
  else input.setAttribute('aria-invalid', 'true');
}

// A place for the line under each field, before what the console says.
fieldInputs.forEach((input, k) => {
  const line = document.createElement('output');
  line.id = 'read-' + k;
  line.className = 'read';
  line.htmlFor = input.id;
  $('said-' + k).before(line);
});
