// The programs' refusals in the page's words.
//
// lotvista-chart, lotvista-design and lotvista-standard word a refusal for a
// command line ("lotvista-design: option --lot: -5 is not a lot size from 2 to
// 1000000000 units; see --help"). Each row below takes one of them apart: the
// options whose fields it is about (of those to be cleared, the ones that hold
// something: held(option)), and the page's words, which name the field as its
// label does, say what it takes and what to type. A field is found by the
// option it gives (its data-option). A row with warning: true is of a run that
// went on: its words are said, its field is not marked.

// The names of the designs of least total inspection, by their options.
const DESIGN_NAMES = { '--least-inspection': 'The least total inspection', '--aoql': 'A design for an AOQL' };
const RANGES = { 'strictly between': 'above %l and below %h', from: 'from %l to %h', above: 'above %l and at most %h' };
const HINTS = { 'since the value is a percentage already': 'without the % sign', 'with a decimal point': 'with a decimal point' };
// The fields that take several choices, separated by commas.
const LISTS = new Set(['--severity', '--sampling']);

const REFUSALS = [
  [/^option (\S+) needs a number, not '(.*)': write (.*), (since the value is a percentage already|with a decimal point)$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type ${m[3]}, ${HINTS[m[4]]}, not ${m[2]}.`],
  [/^option (\S+) needs a number, not '(.*)'$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type a number, such as 2.5, not '${m[2]}'.`],
  [/^option (\S+): (.*) is not a percentage (strictly between|from|above) (\S+) (?:and at most|and|to) (\S+)$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type a percentage ${RANGES[m[3]].replace('%l', m[4]).replace('%h', m[5])}, not ${m[2]}.`],
  [/^option (\S+) needs a whole number of units, not '(.*)'$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type a whole number of units, without a point, not '${m[2]}'.`],
  [/^option (\S+): (.*) is not a lot size from (\d+) to (\d+) units$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type a whole number of units from ${m[3]} to ${m[4]}, not ${m[2]}.`],
  [/^option (\S+): a lot of (\d+) units is \d+ units short of the (\d+) units the plan of (.*) may inspect$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: a lot of ${m[2]} units is smaller than the ${m[3]} units the plan of ${m[4]} may inspect: type at least ${m[3]}.`],
  [/^option (\S+): '(.*)' is not one of the standard's AQLs: ([\d. ]+?)(?:: write (.*), (since the value is a percentage already|with a decimal point))?$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: ${m[4] ? `type ${m[4]}, ${HINTS[m[5]]}, not ${m[2]}`
      : `the standard has no AQL of ${m[2]}: type one of its own, ${m[3].split(' ').join(', ')}`}.`],
  [/^option (\S+): '(.*)' is not a number of stages \(1, 2 or 3\)$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type 1, 2 or 3, or several with commas (1,2), not '${m[2]}'.`],
  [/^option (\S+): '(.*)' is not one of (.*)$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type ${LISTS.has(m[1]) ? 'one or more of' : 'one of'} ${m[3]}${LISTS.has(m[1]) ? ', with commas between' : ''}, not '${m[2]}'.`],
  [/^option (\S+): '(.*)' holds a '\.' or a blank, where lotvista cuts a file name$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type a name without a '.' or a blank, where lotvista cuts a file name, not '${m[2]}'.`],
  [/^option (\S+): '(.*)' is longer than (\d+) characters; lotvista keeps 8 of '(.*)'$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: type at most ${m[3]} characters, not '${m[2]}': lotvista keeps 8 of '${m[4]}'.`],
  [/^option (\S+): '(.*)' names a folder, not a base name in it \('(.*)'\)$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: '${m[2]}' names a folder: type a name after its '/', such as '${m[3]}'.`],
  [/^the (AQL|LTPD|lot size) is missing: give (\S+) (PCT|N)$/,
    (m) => [m[2]], (m, name) => `${name(m[2])} is missing: type ${m[3] === 'N' ? 'a whole number of units, such as 1000' : 'a percentage, such as 1'}.`],
  [/^the AQL must be below the LTPD$/,
    () => ['--aql', '--ltpd'], () => 'The AQL must be below the LTPD: type a smaller AQL or a larger LTPD.'],
  [/^the process average must be below the (LTPD|AOQL)$/,
    (m) => ['--average', '--' + m[1].toLowerCase()], (m) => `The process average must be below the ${m[1]}: type a smaller process average or a larger ${m[1]}.`],
  [/^--average is the process average of --least-inspection or --aoql$/,
    () => ['--average'], (m, name) => `${name('--average')} is for the least total inspection or an AOQL: tick ${name('--least-inspection')}, type an AOQL, or clear it.`],
  [/^--least-inspection and --aoql are two designs: give one$/,
    () => ['--least-inspection', '--aoql'], (m, name) => `${name('--least-inspection')} and an AOQL are two designs: untick the box or clear the AOQL.`],
  [/^(\S+) needs the lot size: give --lot N$/,
    () => ['--lot'], (m, name) => `${DESIGN_NAMES[m[1]]} needs the lot size: type a whole number of units under ${name('--lot')}.`],
  [/^(\S+) needs the process average: give --average PCT$/,
    () => ['--average'], (m, name) => `${DESIGN_NAMES[m[1]]} needs the process average: type a percentage under ${name('--average')}.`],
  [/^(\S+) does not hold the producer's point: give no --aql or --alpha$/,
    (m, held) => ['--aql', '--alpha'].filter(held), (m) => `${DESIGN_NAMES[m[1]]} does not hold the producer's point: clear the AQL and the producer's risk α.`],
  [/^--equal-stages is for the smallest-ASN design, not (\S+)$/,
    () => ['--equal-stages'], (m, name) => `${name('--equal-stages')} is for the smallest plan that meets the AQL and the LTPD, not for ${DESIGN_NAMES[m[1]].replace(/^The l/, 'the l').replace(/^A d/, 'a d')}: untick it.`],
  [/^--least-inspection needs the consumer's point: give --ltpd PCT$/,
    () => ['--ltpd'], () => 'The least total inspection needs the consumer\'s point: type an LTPD.'],
  [/^--aoql takes the place of the consumer's point: give no --ltpd or --beta$/,
    (m, held) => ['--ltpd', '--beta'].filter(held), () => 'An AOQL takes the place of the consumer\'s point: clear the LTPD and the consumer\'s risk β.'],
  [/^--aoql needs a testing efficiency of 100: below it the AOQ rises again beyond its first maximum$/,
    () => ['--efficiency'], () => 'A design for an AOQL needs a testing efficiency of 100 %, since below it the AOQ rises again beyond its first peak: type 100 or clear the field.'],
  [/^(--\w+) .*: give --lot too$/,
    (m) => [m[1], '--lot'], (m, name) => `${name(m[1])} is of lots under rectifying inspection: type a lot size too.`],
  [/^values are percentages: (\S+) (\S+) is \S+ %, not (\S+) %$/,
    (m) => [m[1]], (m, name) => `${name(m[1])}: ${m[2]} is ${m[2]} %, not ${m[3]} %: the fields take percentages.`, true],
];

// The fields of a form by the option each gives, with those given apart
// (extra: { '-o': input }).
function optionFields(form, extra = {}) {
  const fields = { ...extra };
  for (const input of form.querySelectorAll('[data-option]')) fields[input.dataset.option] = input;
  return fields;
}

// A field's name as its label gives it, without its unit or remark.
function fieldName(input) {
  const label = document.querySelector(`label[for="${input.id}"]`).textContent;
  return label.replace(/ \(.*\)$/, '').replace(/, %$/, '');
}

// A line of a program's standard error in the page's words: { words, options,
// warning }. A line of no row is kept as the program wrote it; a refusal of no
// row ("; see --help") loses the program's name and its options are named as
// the page names their fields.
function inPageWords(line, fields) {
  const name = (option) => (fields[option] ? fieldName(fields[option]) : option);
  const held = (option) => fields[option] !== undefined &&
    (fields[option].type === 'checkbox' ? fields[option].checked : fields[option].value.trim() !== '');
  const said = line.replace(/^lotvista-(chart|design|standard): /, '').replace(/; see --help$/, '');
  for (const [pattern, options, words, warning = false] of REFUSALS) {
    const match = pattern.exec(said);
    if (match) return { words: words(match, name), options: options(match, held), warning };
  }
  if (!line.endsWith('; see --help')) return { words: line, options: [], warning: true };
  const options = [...said.matchAll(/(?<![\w-])(--?[a-z][\w-]*)/g)].map((m) => m[1]).filter((option) => fields[option]);
  return { words: said.replace(/(?<![\w-])(--?[a-z][\w-]*)/g, (option) => (fields[option] ? name(option) : option)) + '.',
    options, warning: false };
}

// Says a program's standard error in the page's words at `where`, marks the
// fields its refusals are about (aria-invalid, described by what is said) and
// clears the others.
function sayRefusals(err, fields, where) {
  const lines = err.split('\n').filter((line) => line !== '').map((line) => inPageWords(line, fields));
  const marked = new Set(lines.filter((line) => !line.warning).flatMap((line) => line.options));
  for (const [option, input] of Object.entries(fields)) {
    if (marked.has(option)) input.setAttribute('aria-invalid', 'true');
    else input.removeAttribute('aria-invalid');
    describe(input, where);
  }
  $(where).textContent = lines.map((line) => line.words).join('\n');
}
