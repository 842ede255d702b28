function package_check(tarball, work, root)
  % PACKAGE_CHECK  Installs the package in tarball into a package prefix under
  % work, with its package lists there too, loads it, checks every module of the
  % repository at root as a user calls it, compares their bits with the CMake
  % build's (TOFSPEC_REFERENCE_MEX) and removes the package again.
  prefix = fullfile(work, 'packages');
  archprefix = fullfile(work, 'packages-arch');
  mkdir(prefix);
  mkdir(archprefix);
  pkg('prefix', prefix, archprefix);
  pkg('local_list', fullfile(work, 'local_packages'));
  pkg('global_list', fullfile(work, 'global_packages'));

  pkg('install', tarball);
  installed = pkg('list');
  tally(numel(installed) == 1 && strcmp(installed{1}.name, 'tofspec'), ...
        'tofspec is the one package in the temporary package lists');
  pkg('load', 'tofspec');

  gateways = dir(fullfile(root, 'gateways', '*.cpp'));
  modules = sort(regexprep({gateways.name}, '\.cpp$', ''));
  described = pkg('describe', 'tofspec');
  listed = {};
  for k = 1:numel(described{1}.provides)
    listed = [listed, described{1}.provides{k}.functions];
  end
  tally(isequal(sort(listed), modules), 'the package index lists every module');
  for k = 1:numel(modules)
    where = which(modules{k});
    tally(strncmp(where, archprefix, numel(archprefix)) && ...
          ~isempty(regexp(where, '\.oct$', 'once')), ...
          sprintf('%s is the installed native module (found: "%s")', modules{k}, where));
    check_module(modules{k});
  end
  same_bits_as(getenv('TOFSPEC_REFERENCE_MEX'), 'pkg install');
  examples = dir(fullfile(root, 'examples', '*.m'));
  installed_examples = dir(fullfile(prefix, sprintf('tofspec-%s', described{1}.version), ...
                                    'examples', '*.m'));
  tally(isequal(sort({installed_examples.name}), sort({examples.name})), ...
        'the examples are installed');
  check_installation(root, modules, installed{1});

  pkg('unload', 'tofspec');
  tally(all(cellfun(@(m) isempty(which(m)), modules)), 'unloading takes the modules off the path');
  pkg('uninstall', 'tofspec');
  tally(isempty(pkg('list')), 'uninstalling empties the package lists');
  left = [dir(fullfile(prefix, 'tofspec*')); dir(fullfile(archprefix, 'tofspec*'))];
  tally(isempty(left), 'uninstalling removes the installed files');
  finish_tests();
end

function check_installation(root, modules, installed)
  % What a user types to check the installed package: help tofspec, ver, pkg test,
  % demo gridlay, news and citation, each giving the package's own text.
  contents = evalc('help tofspec');
  for k = 1:numel(modules)
    tally(~isempty(regexp(contents, sprintf('^\\s*%s +- \\S', modules{k}), 'lineanchors', 'once')), ...
          sprintf('help tofspec lists %s', modules{k}));
  end
  tally(strcmp(ver('tofspec').Version, installed.version), 'ver tofspec gives the version');

  % pkg test runs every self-test block of the installed help files (and the
  % contents page's check, installed as Contents.m and tofspec.m), and all pass.
  blocks = 0;
  for file = [strcat('gateways/', modules, '.m'), {'gateways/Contents.m'}]
    count = numel(regexp(fileread(fullfile(root, file{1})), '^%!(test|error|assert)', 'lineanchors'));
    blocks = blocks + count * (1 + strcmp(file{1}, 'gateways/Contents.m'));
  end
  printed = evalc('pkg test tofspec');
  passed = str2double(regexp(printed, '^\s*PASS\s+(\d+)\s*$', 'tokens', 'once', 'lineanchors'));
  % The summary's FAIL line, where there is one, counts the failed blocks.
  failed = str2double(regexp(printed, '^  FAIL\s+(\d+)\s*$', 'tokens', 'once', 'lineanchors'));
  tally(isequal(passed, blocks) && (isempty(failed) || failed == 0), ...
        sprintf('pkg test tofspec: all %d blocks pass:\n%s', blocks, printed));

  check_selftests('gridlay');

  packinfo = fullfile(installed.dir, 'packinfo');
  tally(strcmp(fileread(fullfile(packinfo, 'COPYING')), fileread(fullfile(root, 'LICENSE'))), ...
        'the installed COPYING is the LICENSE');
  tally(strcmp(evalc('news tofspec'), fileread(fullfile(root, 'NEWS'))), 'news tofspec shows NEWS');
  cited = evalc('citation tofspec');
  cff = fileread(fullfile(root, 'CITATION.cff'));
  for name = {'title', 'version', 'date-released', 'license'}
    fact = regexp(cff, ['^' name{1} ':\s*"?([^"\n]*?)"?\s*$'], 'tokens', 'once', 'lineanchors');
    tally(~isempty(fact) && ~isempty(strfind(cited, fact{1})), ...
          sprintf('citation tofspec gives the %s of CITATION.cff', name{1}));
  end
  tally(~isempty(strfind(cited, 'The tofspec developers')), 'citation tofspec gives the authors');
end
