function modules = build_mex(outdir)
  % BUILD_MEX  Compiles every tofspec module with this host's mex command.
  %
  %   build_mex(outdir)
  %   modules = build_mex(outdir)
  %
  %   Builds one MEX file per gateways/<module>.cpp of this repository into outdir
  %   (created when missing; by default build/matlab-mex or build/octave-mex in the
  %   repository), puts the help text gateways/<module>.m beside each, and gives the
  %   module names. Runs in MATLAB on Linux, macOS and Windows, whose mex must be
  %   set up with a C++20 compiler (mex -setup C++: g++ 11, clang 14, Apple clang
  %   14, MinGW-w64 g++ 11 or Visual Studio 2019 16.11 and newer), and in GNU
  %   Octave, where mex is mkoctfile --mex. The modules get the platform's
  %   extension (.mexa64, .mexmaci64, .mexmaca64, .mexw64; .mex in Octave) and the
  %   floating-point flags of the CMake build, so that they give the same bits.
  %   Then addpath(outdir) to use the modules.
  %
  %   Example (from the top of the repository):
  %     addpath('tools'); build_mex('build/toolbox'); addpath('build/toolbox');
  %     help gradone
  in_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
  root = fileparts(fileparts(mfilename('fullpath')));
  if nargin < 1
    if in_octave
      outdir = fullfile(root, 'build', 'octave-mex');
    else
      outdir = fullfile(root, 'build', 'matlab-mex');
    end
  end
  if ~exist(outdir, 'dir')
    mkdir(outdir);
  end

  % Objects go to one folder per source folder: gateways/gradone.cpp and
  % sources/derivative/gradone.cpp must not both become gradone.o.
  work = tempname();
  mkdir(work);
  remove_work = onCleanup(@() remove_folder(work, in_octave));
  if in_octave
    % mkoctfile takes its compiler flags from CXXFLAGS in the environment: keep
    % Octave's own (the distribution's hardening among them) and ask for C++20
    % and the floating-point flags of the CMake build.
    saved = getenv('CXXFLAGS');
    restore_flags = onCleanup(@() setenv('CXXFLAGS', saved));
    setenv('CXXFLAGS', [strtrim(mkoctfile('-p', 'CXXFLAGS')) ' ' gnu_flags()]);
  end

  % The numerical routines sit in one folder per subsystem under sources/, and
  % include one another by that folder ("rebin/rebin_1d_hist.h").
  shared = {};
  for folder = [{'host', 'host/frame', 'host/run', 'host/mex'}, subsystem_folders(root)]
    for source = sources_in(root, folder{1})
      shared{end + 1} = compile(source{1}, root, folder{1}, work, in_octave);
    end
  end
  modules = {};
  for source = sources_in(root, 'gateways')
    [~, name] = fileparts(source{1});
    % A module loaded from outdir keeps its old code until it is cleared.
    clear(name);
    if in_octave
      gateway = compile(source{1}, root, 'gateways', work, in_octave);
      mex(gateway, shared{:}, '-o', fullfile(outdir, [name '.mex']));
    else
      % MATLAB's mex links with the C++ compiler when a C++ source comes first.
      mex('-R2017b', matlab_flags(), includes(root), ...
          fullfile(root, 'gateways', source{1}), shared{:}, '-output', name, ...
          '-outdir', outdir);
    end
    help_file = fullfile(root, 'gateways', [name '.m']);
    if exist(help_file, 'file')
      copyfile(help_file, fullfile(outdir, [name '.m']));
    end
    modules{end + 1} = name;
  end
  % The contents page (help and ver of a folder named tofspec) and MATLAB's
  % argument hints.
  for file = {'Contents.m', 'functionSignatures.json'}
    copyfile(fullfile(root, 'gateways', file{1}), fullfile(outdir, file{1}));
  end
  fprintf('build_mex: %d modules in %s\n', numel(modules), outdir);
end

function remove_folder(folder, in_octave)
  % Removes the object folder; Octave would ask first in an interactive session.
  if in_octave
    confirm_recursive_rmdir(false, 'local');
  end
  rmdir(folder, 's');
end

function folders = subsystem_folders(root)
  % sources/<subsystem> for every subsystem folder, in name order.
  found = dir(fullfile(root, 'sources'));
  found = found([found.isdir] & ~strncmp({found.name}, '.', 1));
  folders = sort(strcat('sources/', {found.name}));
end

function names = sources_in(root, folder)
  % The .cpp files of one folder of the repository, in name order.
  found = dir(fullfile(root, folder, '*.cpp'));
  names = sort({found.name});
end

function object = compile(source, root, folder, work, in_octave)
  % Compiles root/folder/source into work/folder and gives the object's path.
  objdir = fullfile(work, folder);
  if ~exist(objdir, 'dir')
    mkdir(objdir);
  end
  [~, base] = fileparts(source);
  path_in = fullfile(root, folder, source);
  if in_octave
    object = fullfile(objdir, [base '.o']);
    mex('-c', includes(root), path_in, '-o', object);
  else
    if ispc()
      object = fullfile(objdir, [base '.obj']);
    else
      object = fullfile(objdir, [base '.o']);
    end
    mex('-c', '-R2017b', matlab_flags(), includes(root), path_in, '-outdir', objdir);
  end
end

function flag = includes(root)
  % The folder the routines' includes start from.
  flag = ['-I' fullfile(root, 'sources')];
end

function flags = gnu_flags()
  % C++20 and IEEE results as CMakeLists.txt has them for g++ and clang: no
  % contraction into fused multiply-adds, sqrt without errno. On Windows
  % (MinGW-w64) the assembler writes aligned vector moves as unaligned ones, as
  % the stack there is not aligned for AVX spills, or where it cannot (binutils
  % before 2.38) only the baseline loops are built.
  flags = '-std=c++20 -ffp-contract=off -fno-math-errno';
  if ispc()
    if assembler_has_unaligned_moves()
      flags = [flags ' -Wa,-muse-unaligned-vector-move'];
    else
      flags = [flags ' -DTOFSPEC_NO_WIDTHS'];
    end
  end
end

function yes = assembler_has_unaligned_moves()
  % Whether the assembler beside the compiler takes -muse-unaligned-vector-move:
  % MATLAB's MinGW-w64 (MW_MINGW64_LOC), else the one on the path (Octave's).
  persistent known
  if isempty(known)
    assembler = 'as';
    mingw = getenv('MW_MINGW64_LOC');
    if ~isempty(mingw)
      assembler = ['"' fullfile(mingw, 'bin', 'as') '"'];
    end
    [status, ~] = system([assembler ' -muse-unaligned-vector-move --version']);
    known = status == 0;
  end
  yes = known;
end

function flags = matlab_flags()
  % MATLAB's mex takes compiler flags as a NAME=value argument: COMPFLAGS for
  % Microsoft's compiler, CXXFLAGS for g++, MinGW-w64 and clang. R2017b: the
  % separate-complex interface, whose mxGetPr the frame reads, as in the CMake
  % build.
  compiler = mex.getCompilerConfigurations('C++', 'Selected');
  if ~isempty(compiler) && strncmp(compiler(1).Manufacturer, 'Microsoft', 9)
    flags = 'COMPFLAGS=$COMPFLAGS /std:c++20 /fp:precise';
  else
    flags = ['CXXFLAGS=$CXXFLAGS ' gnu_flags()];
  end
end
